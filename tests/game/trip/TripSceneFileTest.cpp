// The trip controller as authored: a driving scene file names its fields, its templates by asset
// name and its road side by word, and its handlers are reached by name as buttons reach them.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/trip/GameManager.h"
#include "tests/game/trip/TripFixture.h"

namespace trayek::testing {
namespace {

using TripSceneFileTest = TripTest;

TEST_F(TripSceneFileTest, ASceneFileWiresTheTripControllerByFieldName) {
    // The templates are made before the load because the file refers to them only by name, in
    // Vehicle, PenumpangKiri, PenumpangKanan and finishObject.
    MakeTemplate("Bus0", "Player");
    MakeTemplate("HalteKanan");
    MakeTemplate("HalteKiri");
    MakeTemplate("FinishMarker", "Finish", true);
    // Bare numbers in the fields are ids from this same text: 1 and 2 are the spawn objects, while
    // Uang is 30, the id of the Text component and not of its object, which is 3.
    world.WriteSceneText("Play", R"({"format": 1, "objects": [
        {"id": 1, "name": "Spawn1", "position": [1500, 0, 5]},
        {"id": 2, "name": "Spawn2", "position": [4500, 0, 10]},
        {"id": 3, "name": "Uang", "components": [{"type": "Text", "id": 30}]},
        {"id": 4, "name": "GameManager", "tag": "GameController", "components": [{"type": "GameManager", "fields": {
            "Vehicle": ["Bus0"], "Spawn1": 1, "Spawn2": 2, "Spawnpoint": 1, "finishPoint": 2,
            "finishObject": "FinishMarker", "PenumpangKiri": "HalteKiri", "PenumpangKanan": "HalteKanan",
            "lajurTraffic": "LajurKanan", "Uang": 30}}]}]})");
    eng::Scene* play = world.scenes().LoadNow("Play", eng::LoadSceneMode::Single);
    ASSERT_TRUE(play);
    auto* g = world.engine().FindObjectOfType<GameManager>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->lajurTraffic, LajurTraffic::LajurKanan);
    ASSERT_TRUE(world.Find("HalteKanan")) << "the right-hand stop, chosen by the word in the file";
    ASSERT_TRUE(g->player);
    EXPECT_EQ(g->player->name(), "Bus0");
    // The file gives the Text component no text of its own, so what is read after this frame,
    // comma included, was written by running code.
    world.StepFrames(1);
    EXPECT_EQ(world.Find("Uang")->GetComponent<eng::Text>()->text, "4,000");

    // This handler really runs, as rotateKiri proves. The names in the loop below are only looked
    // up, so a renamed or unregistered handler fails there, but its effect is not tested.
    EXPECT_TRUE(eng::TypeRegistry::Call(*g, "BukaPintuKiri"));
    EXPECT_TRUE(g->rotateKiri);
    for (const char* handler :
         {"PilihKemudi",       "PilihTraffic",       "SembunyiKontrol",   "AngkutPenumpang",
          "PickupBarang",      "TombolLampuUtama",   "TombolLampuJauh",   "TombolLampuJauhMati",
          "TombolLampuRem",    "TombolLampuRemMati", "TombolLampuMundur", "TombolLampuMundurMati",
          "TombolLampuStrobo", "TombolLampuKiri",    "TombolLampuKanan",  "TombolLampuHazard",
          "TombolHorn",        "TombolSpecialHorn",  "TombolWiper",       "BukaPintuKanan",
          "BukaPintuAtas",     "BukaPintuBawah"})
        EXPECT_TRUE(eng::TypeRegistry::Get().Of(*g)->FindMethod(handler)) << handler;
    // The scene holds no SpawnManager, so errors about that are let through; an error with any
    // other text fails the test.
    for (const std::string& e : world.Errors())
        EXPECT_NE(e.find("has no SpawnManager"), std::string::npos) << "unexpected: " << e;
}

}  // namespace
}  // namespace trayek::testing

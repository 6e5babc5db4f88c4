// Traffic and pools as authored: a scene file sets the pools (records with a template by asset
// name), a path with its points, junction heads, the light sets and a horn sensor by field name.
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/pooling/RecyclerManager.h"
#include "game/traffic/Perempatan.h"
#include "game/traffic/Pertigaan.h"
#include "game/traffic/TrafficLightManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/hornSensor.h"
#include "tests/game/traffic/TrafficWorld.h"

namespace trayek::testing {
namespace {

using TrafficSceneFileTest = TrafficTest;

// The scene text links objects by number. An object id given to a Transform field resolves to that
// object's transform (PoolParent 2, raycastPoint 12), while horn 120 names a component by its own
// id. The test loads the text once, then finds one component of a kind at a time and compares its
// fields with the objects it looks up by name.
TEST_F(TrafficSceneFileTest, ASceneFileWiresPoolsPathsLightsAndHornsByFieldName) {
    // This has to come before the load, because both pools name their template by the asset name
    // "Sedan".
    CarTemplate("Sedan");
    world.WriteSceneText("Jalan", R"({"format": 1, "objects": [
        {"id": 1, "name": "Recycler", "components": [{"type": "RecyclerManager", "fields": {
            "Pools": [{"label": "Car1", "MaxItems": 3, "Template": "Sedan", "PoolParent": 2,
                       "PreAllocateCount": 2},
                      {"label": "Car2", "MaxItems": 1, "Template": "Sedan"}]}}]},
        {"id": 2, "name": "CarPool"},
        {"id": 3, "name": "P0", "position": [0, 0, 0]},
        {"id": 4, "name": "P1", "position": [0, 0, 40]},
        {"id": 5, "name": "P2", "position": [40, 0, 40]},
        {"id": 6, "name": "Path", "components": [
            {"type": "TrafficPath"},
            {"type": "TrafficManager", "fields": {"numberOfWays": 2, "lineSpacing": 4,
             "loopPath": true, "pathPoint": [3, 4, 5], "spawnPeriod": 7.5}}]},
        {"id": 7, "name": "Merah1", "tag": "LampuMerah"}, {"id": 8, "name": "Hijau1"},
        {"id": 9, "name": "PerempatanKiri", "components": [{"type": "Perempatan", "fields": {
            "Merah1": 7, "Hijau1": 8, "timer": 12}}]},
        {"id": 10, "name": "PerempatanKanan", "components": [{"type": "Pertigaan", "fields": {
            "Merah1": 7}}]},
        {"id": 11, "name": "Lights", "components": [{"type": "TrafficLightManager", "fields": {
            "PerempatanKiri": 9, "PerempatanKanan": 10}}]},
        {"id": 12, "name": "Car", "components": [
            {"type": "AudioSource", "id": 120},
            {"type": "hornSensor", "fields": {"raycastPoint": 12, "layerMask": 512, "horn": 120,
             "lentgh": 6}}]}]})");
    ASSERT_TRUE(world.scenes().LoadNow("Jalan"));
    EXPECT_EQ(world.ErrorCount(), 0);

    auto* manager = engine().FindObjectOfType<RecyclerManager>();
    ASSERT_TRUE(manager);
    // A fatal check, since the lines below index Pools[0].
    ASSERT_EQ(manager->Pools.size(), 2u);
    EXPECT_EQ(manager->Pools[0].Label(), "Car1");
    EXPECT_EQ(manager->Pools[0].MaxItems, 3);
    EXPECT_EQ(manager->Pools[0].Template, engine().assets().Find<eng::Template>("Sedan"));
    EXPECT_EQ(manager->Pools[0].PoolParent, &world.Find("CarPool")->transform());
    // PreAllocateCount is 2, yet one car is stored: no frame has been stepped since the load, so
    // the pool is still filling.
    EXPECT_EQ(manager->Pools[0].StoredCount(), 1) << "preallocation began when the scene woke";
    // Car2 has neither a PoolParent nor a PreAllocateCount, so the single child here is the car
    // stored by Car1.
    EXPECT_EQ(world.Find("CarPool")->transform().childCount(), 1);

    auto* path = engine().FindObjectOfType<TrafficManager>();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->pathPoint.size(), 3u);
    // The ids 3, 4, 5 keep their order in the vector, so index 1 is object 4, which is "P1".
    EXPECT_EQ(path->pathPoint[1], world.Find("P1"));
    EXPECT_FLOAT_EQ(path->spawnPeriod, 7.5f);
    // A lane holds two columns more than the authored points: 3 + 2 = 5. DistanceToLane in the
    // fixture relies on the same difference.
    EXPECT_EQ(path->pointLength[0], 5) << "the grid is built from the file's points";
    // One entry for each way, from numberOfWays 2.
    EXPECT_EQ(path->points.size(), 2u);

    auto* junction = engine().FindObjectOfType<Perempatan>();
    ASSERT_TRUE(junction);
    EXPECT_EQ(junction->Merah1, world.Find("Merah1"));
    EXPECT_FLOAT_EQ(junction->timer, 12.0f);
    auto* lights = engine().FindObjectOfType<TrafficLightManager>();
    ASSERT_TRUE(lights);
    // This field holds the game object and not a junction component, so one side can carry a
    // Perempatan and the other a Pertigaan.
    EXPECT_EQ(lights->PerempatanKanan, world.Find("PerempatanKanan"));
    auto* horn = engine().FindObjectOfType<hornSensor>();
    ASSERT_TRUE(horn);
    EXPECT_EQ(horn->raycastPoint, &world.Find("Car")->transform());
    EXPECT_EQ(horn->horn, world.Find("Car")->GetComponent<eng::AudioSource>());
    EXPECT_EQ(horn->layerMask, 512);
    EXPECT_FLOAT_EQ(horn->lentgh, 6.0f);

    // The registry finds these methods by their text name and passes 1 on to DrawCurved; the child
    // looked up afterwards carries that lane number.
    EXPECT_TRUE(eng::TypeRegistry::Call(*path, "Clean"));
    EXPECT_TRUE(eng::TypeRegistry::Call(*path, "DrawCurved", 1));
    EXPECT_TRUE(path->transform().Find("Lane 1"));
    // None of these four types appears in the scene text above, so their registration is checked
    // by name alone, and the message tells which one failed.
    for (const char* type :
         {"MovePath", "TrafficPoint", "CarAIController", "ParticleSystemRecycler"})
        EXPECT_TRUE(eng::TypeRegistry::Get().Find(type)) << type;
}

}  // namespace
}  // namespace trayek::testing

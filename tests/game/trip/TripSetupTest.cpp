// The trip controller's creation step: defaults of the trip keys, spawn and finish points, the
// origin stop, the bus from the stored CarID, quality, and the first terrain tile.
#include <limits>

#include "engine/render/QualitySettings.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/trip/GameManager.h"
#include "tests/game/trip/TripFixture.h"

namespace trayek::testing {
namespace {

using eng::PlayerPrefs;
using TripSetupTest = TripTest;

// Compares position and rotation with small tolerances. The ASSERTs stop only this helper when a
// pointer is null: the calling test is marked failed but carries on with its next line.
void ExpectAt(const eng::GameObject* o, const eng::GameObject* point) {
    ASSERT_TRUE(o);
    ASSERT_TRUE(point);
    EXPECT_LT(glm::distance(o->transform().position(), point->transform().position()), 1e-3f)
        << o->name();
    EXPECT_LT(eng::math::Angle(o->transform().rotation(), point->transform().rotation()), 0.01f)
        << o->name();
}

TEST_F(TripSetupTest, AStoreWithoutATripStartsAtSpawn1AndFinishesAtSpawn2) {
    PlayerPrefs::SetInt("Currency", 4000);  // an existing player, so the money load keeps the keys
    PlayerPrefs::SetString("Kota1", "Kota Satu");
    PlayerPrefs::SetString("Kota2", "Kota Dua");
    // No bus is made between BuildScene and MakeTrip, so the controller has to spawn one itself;
    // that is why the player is expected to be Bus0.
    BuildScene();
    gm = MakeTrip();
    EXPECT_EQ(PlayerPrefs::GetString("Origin"), "Satu");
    EXPECT_EQ(PlayerPrefs::GetString("Destination"), "Dua");
    EXPECT_FALSE(PlayerPrefs::HasKey("OriginID")) << "the defaults do not write the city numbers";
    EXPECT_EQ(gm->Spawnpoint, spawns[0]);
    EXPECT_EQ(gm->finishPoint, spawns[1]);
    EXPECT_EQ(originText->text, "Kota Satu");
    EXPECT_EQ(destinationText->text, "Kota Dua");
    ExpectAt(gm->player, spawns[0]);
    EXPECT_EQ(gm->player->name(), "Bus0");
    ExpectAt(world.Find("FinishMarker"), spawns[1]);
    ExpectAt(world.Find("HalteKiri"), spawns[0]);
    EXPECT_EQ(world.Find("HalteKanan"), nullptr);
    EXPECT_EQ(gm->posisiX, 1.0);
    world.StepFrames(1);
    EXPECT_EQ(gm->TotalGaji, 0) << "both city numbers read 0";
}

// City words count from one and the spawns array from zero, so "Tujuh" must give spawns[6] and
// "Tiga" spawns[2]. Only Kota7 is stored, which leaves the destination, city 3, without a name to
// show.
TEST_F(TripSetupTest, StoredCitiesChooseTheSpawnAndFinishPoints) {
    PlayerPrefs::SetString("Origin", "Tujuh");
    PlayerPrefs::SetString("Destination", "Tiga");
    PlayerPrefs::SetString("Kota7", "Pelabuhan");
    // The false leaves out the scene's own bus, so the player found at the origin is one the
    // controller spawned. Tests that call StartTrip() without arguments get the fixture's bus
    // instead.
    StartTrip({}, nullptr, false);
    EXPECT_EQ(gm->Spawnpoint, spawns[6]);
    EXPECT_EQ(gm->finishPoint, spawns[2]);
    EXPECT_EQ(gm->posisiX, 7.0);
    ExpectAt(gm->player, spawns[6]);
    ExpectAt(world.Find("FinishMarker"), spawns[2]);
    EXPECT_EQ(destinationText->text, "") << "a city name never written shows empty";
}

TEST_F(TripSetupTest, AnUnknownCityWordKeepsTheScenesPointsAndTexts) {
    PlayerPrefs::SetString("Origin", "Bogor");
    // The match is case-sensitive: "satu" counts as unknown although "Satu" is the word for city
    // 1.
    PlayerPrefs::SetString("Destination", "satu");
    StartTrip({}, nullptr, false);
    EXPECT_EQ(gm->Spawnpoint, sceneSpawnpoint);
    EXPECT_EQ(gm->finishPoint, sceneFinishPoint);
    EXPECT_EQ(originText->text, "(Origin)");
    EXPECT_EQ(destinationText->text, "(Destination)");
    EXPECT_EQ(gm->posisiX, 2.0) << "the scene's origin stands at x = 4500";
    ExpectAt(gm->player, sceneSpawnpoint);
    ExpectAt(world.Find("FinishMarker"), sceneFinishPoint);
}

TEST_F(TripSetupTest, RightHandTrafficPutsTheRightHandStopAtTheOrigin) {
    // The callback changes the controller's fields before its creation step uses them; set after
    // StartTrip, the side would come too late to choose the stop.
    StartTrip([](GameManager& g) { g.lajurTraffic = LajurTraffic::LajurKanan; }, nullptr, false);
    ExpectAt(world.Find("HalteKanan"), spawns[0]);
    EXPECT_EQ(world.Find("HalteKiri"), nullptr);
}

TEST_F(TripSetupTest, ASceneWithItsOwnBusGetsNoSecondOne) {
    StartTrip();
    EXPECT_EQ(eng::GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(gm->player, bus.root);
    EXPECT_EQ(gm->vehicleAudio, bus.sound);
}

TEST_F(TripSetupTest, ASceneBusThatPlayerDoesNotNameIsStillTheBus) {
    BuildScene();
    bus = MakeBus({}, spawns[0]->transform().position());
    // Clearing player takes away the direct reference, so the controller has to find the existing
    // bus by itself and also pick up its lamp.
    gm = MakeTrip([](GameManager& g) { g.player = nullptr; });
    world.StepFrames(1);
    EXPECT_EQ(gm->player, bus.root);
    EXPECT_EQ(gm->vehicleLamp, bus.lamp);
}

// One row of the CarID table: the stored value, the name of the bus that must appear, and whether
// exactly one CarID error is expected.
struct CarCase {
    int stored;  // -100: no key
    const char* spawned;
    bool error;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in failure
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const CarCase& c, std::ostream* os) {
    *os << "stored " << c.stored << " spawns " << c.spawned << (c.error ? " with an error" : "");
}

// Test names may not contain a minus sign, so -1 becomes "Minus1", 3 becomes "Stored3" and the
// marker -100 becomes "NoKey". Two rows with the same stored value would give duplicate names,
// which GoogleTest rejects.
std::string CarCaseName(const ::testing::TestParamInfo<CarCase>& p) {
    const int stored = p.param.stored;
    if (stored == -100) return "NoKey";
    return stored < 0 ? "Minus" + std::to_string(-stored) : "Stored" + std::to_string(stored);
}

class CarIdTest : public TripTest, public ::testing::WithParamInterface<CarCase> {};

TEST_P(CarIdTest, TheStoredIndexPicksTheBusAndABadOneFallsBackToBus0) {
    const CarCase& c = GetParam();
    if (c.stored != -100) PlayerPrefs::SetInt("CarID", c.stored);
    StartTrip({}, nullptr, false);
    ASSERT_TRUE(gm->player);
    EXPECT_EQ(gm->player->name(), c.spawned);
    EXPECT_EQ(eng::GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    // Only errors that mention CarID are collected, so that an unrelated error from the trip does
    // not disturb the count.
    std::vector<std::string> carErrors;
    for (const std::string& e : world.Errors())
        if (e.find("CarID") != std::string::npos) carErrors.push_back(e);
    if (c.error) {
        ASSERT_EQ(carErrors.size(), 1u);
        // The message must carry both the stored value and the number of buses, so adding a bus
        // template to the fixture means changing the 3 here and the rows below.
        EXPECT_NE(carErrors[0].find("stored CarID " + std::to_string(c.stored) +
                                    " is outside the 3 buses"),
                  std::string::npos)
            << carErrors[0];
    } else {
        EXPECT_TRUE(carErrors.empty());
    }
}

// The rows sit on the edges of the valid range 0 to 2: 2 is the last bus, 3 is the first index
// past the end, and -1 lies just below the start.
INSTANTIATE_TEST_SUITE_P(Buses, CarIdTest,
                         ::testing::Values(CarCase{-100, "Bus0", false}, CarCase{1, "Bus1", false},
                                           CarCase{2, "Bus2", false}, CarCase{3, "Bus0", true},
                                           CarCase{7, "Bus0", true}, CarCase{-1, "Bus0", true}),
                         CarCaseName);

TEST_F(TripSetupTest, QualityComesFromGraphicOrDefaultsToLevel3AndTheFrameRateIs60) {
    // Both settings start at values other than the expected ones, so 3 and 60 can only be the
    // result of starting the trip.
    eng::QualitySettings::SetQualityLevel(0);
    eng::QualitySettings::SetTargetFrameRate(30);
    StartTrip();
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(eng::QualitySettings::targetFrameRate(), 60);
}

TEST_F(TripSetupTest, AStoredGraphicLevelIsApplied) {
    PlayerPrefs::SetInt("Graphic", 1);
    StartTrip();
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 1);
}

// ---- the first terrain tile ----

nlohmann::json TileScene(int tile, int dataChildren) {
    // Builds a scene with a data object and a road object at the root. A braced list whose entries
    // are all pairs starting with a string becomes a JSON object, which is how the nested braces
    // here turn into keys and values.
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"id", 1}, {"name", "Terrain " + std::to_string(tile) + " Data"}});
    const char* names[] = {"Crane", "Tiba1", "Tiba2", "Tiba3", "Tiba4", "Sinematik"};
    // dataChildren must lie between 0 and 6, since names has six entries. The children take ids
    // from 10 upwards, clear of the root ids 1 and 2, and 5 leaves out just "Sinematik".
    for (int i = 0; i < dataChildren; ++i)
        objects.push_back({{"id", 10 + i}, {"name", names[i]}, {"parent", 1}});
    objects.push_back({{"id", 2}, {"name", "Jalan"}});
    return {{"format", 1}, {"objects", objects}};
}

TEST_F(TripSetupTest, TheOriginTileLoadsBehindTheOverlayAndItsDataObjectIsTaken) {
    // The tile has to be written before StartTrip, because the creation step already looks for it
    // and treats a missing scene as nothing to load.
    world.WriteScene("Terrain 1", TileScene(1, 6));
    StartTrip();
    float mostFill = loadingBar->fillAmount();
    ASSERT_TRUE(world.StepUntil([&] {
        // The bar is back at 0 once the overlay has gone, so its progress can only be seen by
        // keeping the highest fill while stepping.
        mostFill = std::max(mostFill, loadingBar->fillAmount());
        return !canvasLoading->activeSelf();
    }));
    EXPECT_TRUE(world.scenes().IsSceneLoaded("Terrain 1"));
    ASSERT_TRUE(gm->Esquina);
    EXPECT_EQ(gm->Esquina->name(), "Terrain 1 Data");
    ASSERT_TRUE(gm->Crane && gm->Teleport1 && gm->Teleport2 && gm->Teleport3 && gm->Teleport4 &&
                gm->CinematicParent);
    EXPECT_EQ(gm->Crane->name(), "Crane");
    EXPECT_EQ(gm->Teleport1->name(), "Tiba1");
    EXPECT_EQ(gm->Teleport4->name(), "Tiba4");
    EXPECT_EQ(gm->CinematicParent->name(), "Sinematik");
    EXPECT_GT(mostFill, 0.0f) << "the bar shows the load's progress";
    EXPECT_EQ(loadingBar->fillAmount(), 0.0f);
    EXPECT_GT(screenFade->color.a, 0.95f) << "a second uncovering fade starts once the tile is in";
    EXPECT_TRUE(gm->async && gm->async->isDone());
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(TripSetupTest, AnAlreadyLoadedTileIsTakenAtOnce) {
    world.WriteScene("Terrain 1", TileScene(1, 6));
    // The tile is loaded additively before the controller exists. No frame is stepped after
    // MakeTrip, so the checks below prove that the data object is taken during creation itself.
    ASSERT_TRUE(world.scenes().LoadNow("Terrain 1", eng::LoadSceneMode::Additive));
    BuildScene();
    gm = MakeTrip();
    EXPECT_FALSE(gm->async) << "no load was started";
    ASSERT_TRUE(gm->Esquina);
    EXPECT_EQ(gm->Crane->name(), "Crane");
    EXPECT_FALSE(canvasLoading->activeSelf());
}

TEST_F(TripSetupTest, ATileWithTooFewDataChildrenIsReportedAndTheOverlayStillGoes) {
    world.WriteScene("Terrain 1", TileScene(1, 5));
    StartTrip();
    ASSERT_TRUE(world.StepUntil([&] { return !canvasLoading->activeSelf(); }));
    ASSERT_EQ(world.ErrorCount(), 1);
    EXPECT_NE(world.Errors()[0].find("\"Terrain 1 Data\" has 5 children"), std::string::npos)
        << world.Errors()[0];
    // Crane is the first child and is present in this tile, yet it stays null: with one child too
    // few, the controller does not take it.
    EXPECT_EQ(gm->Crane, nullptr);
}

TEST_F(TripSetupTest, AMissingTileSceneIsNotedOnceNothingLoadsAndTheLoadingOverlayGoes) {
    StartTrip();
    world.StepFrames(5);
    // A missing tile is an ordinary log line and not an error, so ErrorCount stays 0.
    EXPECT_TRUE(world.Logged("no terrain scene \"Terrain 1\""));
    EXPECT_EQ(world.ErrorCount(), 0);
    EXPECT_FALSE(gm->async);
    EXPECT_FALSE(canvasLoading->activeSelf());
}

// Far beyond any tile, or not a number at all: no tile number can be made of the spawn's x.
class SpawnOutsideTheWorldTest : public TripTest, public ::testing::WithParamInterface<float> {};

TEST_P(SpawnOutsideTheWorldTest, LoadsNoTileAndSaysSoOnce) {
    BuildScene();
    // The spawn is moved between BuildScene and MakeTrip because the creation step derives the
    // tile number from its x.
    spawns[0]->transform().SetPosition({GetParam(), 0.0f, 0.0f});
    gm = MakeTrip();
    world.StepFrames(2);
    const std::vector<std::string> errors = world.Errors();
    // Counts only the matching message, since other errors may be present. Two frames have run by
    // now, so a report repeated every frame would be counted more than once.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.find("x (") != e.npos &&
                                       e.find("lies outside the world") != e.npos;
                            }),
              1);
    // Real tiles start at 1, so 0 stands for no tile.
    EXPECT_EQ(gm->posisiX, 0.0);
    EXPECT_FALSE(gm->async);
    EXPECT_FALSE(canvasLoading->activeSelf()) << "the loading overlay does not stay up";
}

// Both signs, NaN and infinity are covered because converting such a float to an integer is
// undefined in C++, and NaN slips through a plain "below or above the limit" check, as every
// ordered comparison with it is false.
INSTANTIATE_TEST_SUITE_P(HugeOrNotANumber, SpawnOutsideTheWorldTest,
                         ::testing::Values(3.0e30f, -3.0e30f,
                                           std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity()));

}  // namespace
}  // namespace trayek::testing

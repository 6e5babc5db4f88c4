// The built terrain tiles in the built driving scene: the first tile loads at the start with its
// data object, its ends closed and its sensors naming their neighbours; the teleports put the
// bus on the road; a map change to the second tile and back works on the built files.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/frontend/SceneLoader.h"
#include "game/route/SensorManager.h"
#include "game/route/SpawnManager.h"
#include "game/trip/GameManager.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

// The tests run the built driving scene frame by frame and read the result from the trip's fields,
// the loaded scenes and the stored keys. Those that need a tile first step until the trip holds an
// object such as Esquina or Crane, since using these fields earlier would dereference null. Each
// ends by checking that no errors were logged.
class BuiltTilesTest : public PlaySceneTest {
  protected:
    eng::SceneManager& scenes() { return *engine().GetSystem<eng::SceneManager>(); }
    // The condition is tested before each step and once more after the last, so one met by the
    // final step still counts. A limit of 120 means at most 120 steps and 121 tests, and a
    // condition that already holds costs no frame.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    eng::GameObject* Bus() { return engine().FindWithTag("Player"); }
};

TEST_F(BuiltTilesTest, TheFirstTileLoadsWithItsDataItsClosedEndAndItsSensors) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepUntil([&] { return trip->Esquina.get() != nullptr; }, 120));
    EXPECT_TRUE(scenes().IsSceneLoaded("Terrain 1"));
    EXPECT_EQ(trip->Esquina->name(), "Terrain 1 Data");
    EXPECT_TRUE(trip->Crane && trip->Teleport4 && trip->CinematicParent);
    auto* ends = engine().FindObjectOfType<SensorManager>();
    ASSERT_NE(ends, nullptr);
    EXPECT_FALSE(ends->Sensor1->activeSelf());
    EXPECT_FALSE(ends->Sensor3->activeSelf());
    EXPECT_TRUE(ends->Sensor2->activeSelf());
    ASSERT_NE(ends->blocker1, nullptr);
    EXPECT_NEAR(glm::distance(ends->blocker1->transform().position(), eng::Vec3(150, 10, 2000)),
                0.0f, 1e-3f);
    EXPECT_EQ(ends->Sensor2->GetComponent<SceneLoader>()->nextScene, "Terrain 2");
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(BuiltTilesTest, ThePaidTeleportPutsTheBusOnTheRoadAtTheTilesTeleportPoint) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepUntil([&] { return trip->Crane.get() != nullptr; }, 120));
    eng::PlayerPrefs::SetInt("Currency", 1000);
    trip->teleportPlayerPay();
    Step(30);
    // The paid teleport takes 200 from the balance: 1000 - 200 = 800.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Currency"), 800);
    EXPECT_NEAR(glm::distance(Bus()->transform().position(), trip->Crane->transform().position()),
                0.0f, 1.0f);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(BuiltTilesTest, AMapChangeToTheSecondTileAndBackSwapsTheBuiltTiles) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepUntil([&] { return trip->Esquina.get() != nullptr; }, 120));
    auto* spawn = Bus()->GetComponent<SpawnManager>();
    ASSERT_NE(spawn, nullptr);
    // The first round goes from Terrain 1 to Terrain 2 through sensor 1, the second comes back
    // through sensor 2. The second relies on the first having finished, so the wait below must
    // succeed before the loop goes on.
    for (auto [from, to, id] : {std::tuple{1, 2, 1}, std::tuple{2, 1, 2}}) {
        spawn->currentScene = "Terrain " + std::to_string(from);
        spawn->nextScene = "Terrain " + std::to_string(to);
        spawn->sensorID = id;
        Step();
        trip->TombolNextMap();
        const std::string next = "Terrain " + std::to_string(to);
        ASSERT_TRUE(StepUntil(
            [&] {
                // The change counts as done when the new tile is in, the old one is out and the
                // loading canvas is hidden. currentScene is read from the component at each test,
                // not copied beforehand.
                return scenes().IsSceneLoaded(next) &&
                       !scenes().IsSceneLoaded(spawn->currentScene) &&
                       !trip->CanvasLoading->activeSelf();
            },
            240));
        EXPECT_EQ(trip->Esquina->name(), next + " Data");
    }
    // Back in the first tile at its first arrival point, on the road.
    EXPECT_NEAR(Bus()->transform().position().x, trip->Teleport1->transform().position().x, 0.5f);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(BuiltTilesTest, TheSocialButtonsOpenTheMakersPagesAndLogTheirEvents) {
    ASSERT_TRUE(Start());
    // An empty address would let the log checks below pass on the fixed prefix alone, so both are
    // required to hold text first.
    ASSERT_FALSE(trip->instagramUrl.empty());
    ASSERT_FALSE(trip->youtubeUrl.empty());
    trip->TombolInstagram();
    trip->TombolYoutube();
    EXPECT_TRUE(log.Contains("OpenUrl (headless): " + trip->instagramUrl));
    EXPECT_TRUE(log.Contains("OpenUrl (headless): " + trip->youtubeUrl));
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace trayek::testing

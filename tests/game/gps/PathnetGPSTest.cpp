// The GPS route line on a headless engine: a trip controller with its city points, a bus, a road
// graph and the line, stepped frame by frame.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "game/common/SettingsKeys.h"
#include "game/common/Tags.h"
#include "game/gps/PathnetGPS.h"
#include "game/trip/GameManager.h"
#include "tests/game/gps/PathnetFixture.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

class PathnetGPSTest : public PathnetFixture {
  protected:
    eng::SettingsStore store;  // in memory
    eng::GameObject* bus = nullptr;
    eng::GameObject* cities[8] = {};
    eng::LineRenderer* line = nullptr;
    PathnetGPS* gps = nullptr;

    void SetUp() override {
        PathnetFixture::SetUp();
        eng::PlayerPrefs::Install(&store);
        // Not a city word: the trip controller loads no tile and leaves its origin point alone.
        eng::PlayerPrefs::SetString(SettingsKeys::Origin, "Nowhere");
        eng::PlayerPrefs::SetString(SettingsKeys::Destination, "Tiga");
        bus = eng::GameObject::Create("Bus");
        bus->SetTag(tag::Player);
    }
    void TearDown() override {
        eng::PlayerPrefs::Install(nullptr);
        PathnetFixture::TearDown();
    }

    /// The trip controller with city n's point at points[n-1], then the line on its own object.
    void Scene(std::vector<Vec3> points, Vec3 busAt) {
        bus->transform().SetPosition(busAt);
        engine.BeginBatch();
        eng::GameObject* controller = eng::GameObject::Create("GameManager");
        controller->SetTag(tag::GameController);
        auto* gm = controller->AddComponent<GameManager>();
        eng::GameObject** spawn[] = {&gm->Spawn1, &gm->Spawn2, &gm->Spawn3, &gm->Spawn4,
                                     &gm->Spawn5, &gm->Spawn6, &gm->Spawn7, &gm->Spawn8};
        for (size_t i = 0; i < points.size(); ++i) {
            cities[i] = eng::GameObject::Create("Spawn" + std::to_string(i + 1));
            cities[i]->transform().SetPosition(points[i]);
            *spawn[i] = cities[i];
        }
        engine.EndBatch();
        eng::GameObject* o = eng::GameObject::Create("GPS");
        line = o->AddComponent<eng::LineRenderer>();
        gps = o->AddComponent<PathnetGPS>();
    }

    /// Eight city points far out on the road's line; city 3 at `third`.
    void SceneWithCityThreeAt(Vec3 third, Vec3 busAt) {
        std::vector<Vec3> points(8, Vec3(9000, 0, 0));
        points[2] = third;
        Scene(points, busAt);
    }
};

TEST_F(PathnetGPSTest, LineRunsFromTheBusThroughTheRouteToTheFinishPoint) {
    Chain(5);  // nodes at x = 0, 10 .. 40
    SceneWithCityThreeAt({43, 0, 2}, {-3, 0, 1});
    engine.RunFrames(1);
    EXPECT_EQ(gps->finishPoint, cities[2]);
    EXPECT_EQ(gps->startPoint, bus);
    EXPECT_EQ(line->positionCount(), 0) << "nothing before the first answer";
    engine.RunFrames(2);
    ASSERT_TRUE(gps->waypoints.has_value());
    EXPECT_EQ(
        line->positions(),
        (std::vector<Vec3>{
            {-3, 0, 1}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {43, 0, 2}, {43, 0, 2}}));
}

TEST_F(PathnetGPSTest, RouteOfTwoWaypointsDrawsTheBusTheTargetAndTheFinishPoint) {
    Chain(2);
    SceneWithCityThreeAt({2, 0, 3}, {-1, 0, -1});  // bus and city nearest node 0
    engine.RunFrames(3);
    ASSERT_EQ(gps->waypoints->size(), 2u);
    cities[2]->transform().SetPosition(
        {2, 0, 4});  // the finish point's live position closes the line
    engine.RunFrames(1);
    EXPECT_EQ(line->positions(), (std::vector<Vec3>{{-1, 0, -1}, {2, 0, 3}, {2, 0, 4}}));
}

TEST_F(PathnetGPSTest, BusHeadFollowsEveryFrameWhileTheRestWaitsForTheNextAnswer) {
    Chain(600);  // each search takes three frames at 250 expansions a frame
    SceneWithCityThreeAt({5990, 0, 0}, {0, 0, 0});
    auto answered = [&] { return gps->waypoints.has_value(); };
    for (int i = 0; i < 10 && !answered(); ++i) engine.RunFrames(1);
    ASSERT_TRUE(answered());
    engine.RunFrames(1);
    const std::vector<Vec3> first = line->positions();
    for (int step = 1; step <= 2; ++step) {
        bus->transform().SetPosition(
            {static_cast<float>(step) * 12.0f, 0, 0});  // past node 1, then 2
        engine.RunFrames(1);
        EXPECT_EQ(line->GetPosition(0), bus->transform().position());
        EXPECT_EQ(line->positionCount(), static_cast<int>(first.size()));
        EXPECT_EQ(line->GetPosition(1), first[1]) << "the old route stays until the next answer";
    }
    for (int i = 0; i < 6; ++i) engine.RunFrames(1);
    EXPECT_EQ(line->positionCount(), static_cast<int>(first.size()) - 2) << "asked from node 2";
    EXPECT_EQ(line->GetPosition(1), Vec3(30, 0, 0));
}

TEST_F(PathnetGPSTest, OnlyOneRequestIsPendingAtATime) {
    Chain(600);
    SceneWithCityThreeAt({5990, 0, 0}, {0, 0, 0});
    for (int i = 0; i < 12; ++i) {
        engine.RunFrames(1);
        EXPECT_LE(net->jobs.size(), 1u);
    }
    EXPECT_TRUE(gps->waypoints.has_value());
}

TEST_F(PathnetGPSTest, NoRouteIsLoggedAndKeepsTheOldLine) {
    Chain(3);
    SceneWithCityThreeAt({20, 0, 0}, {0, 0, 0});
    engine.RunFrames(3);
    const std::vector<Vec3> drawn = line->positions();
    ASSERT_EQ(drawn.size(), 5u);  // bus, nodes 1 and 2, target, finish
    net->nodes.Find(1)->DisableConnection(2);
    engine.RunFrames(3);
    EXPECT_TRUE(log.Contains("Path to target position not found!"));
    EXPECT_EQ(gps->waypoints->size(), 4u);
    EXPECT_EQ(line->positions(), drawn);
}

TEST_F(PathnetGPSTest, DestinationOutsideTheCitiesRequestsAndDrawsNothing) {
    eng::PlayerPrefs::SetString(SettingsKeys::Destination, "Sembilan");
    Chain(3);
    SceneWithCityThreeAt({20, 0, 0}, {0, 0, 0});
    engine.RunFrames(4);
    EXPECT_EQ(gps->finishPoint, nullptr);
    EXPECT_TRUE(net->jobs.empty());
    EXPECT_FALSE(gps->waypoints.has_value());
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(PathnetGPSTest, DestroyedLineLeavesItsPendingAnswerUnclaimed) {
    Chain(600);
    SceneWithCityThreeAt({5990, 0, 0}, {0, 0, 0});
    engine.RunFrames(2);  // the request is being searched
    ASSERT_EQ(net->jobs.size(), 1u);
    eng::Destroy(&gps->gameObject());
    engine.RunFrames(5);
    EXPECT_TRUE(net->jobs.empty()) << "answered into nothing, without touching the gone line";
}

}  // namespace
}  // namespace trayek::testing

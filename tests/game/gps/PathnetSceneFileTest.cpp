// A road graph authored in a scene file, loaded by the engine's reader and asked for routes.
#include <gtest/gtest.h>

#include "game/gps/GpsTypes.h"
#include "game/gps/Pathnet.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek {
namespace {

using eng::Vec3;

// Loads a small road graph from scene text and checks its routes, or its rejection, through the
// real engine loop. WriteRoads only stores the text, so each test must load "Roads" itself before
// Ask can reach a graph. Ask steps the world until the callback has run, because routes are
// answered in later frames and not inside FindPath.
class PathnetSceneFile : public eng::testing::HeadlessWorldTest {
  protected:
    // The types must be registered before a load, since the scene text refers to components and
    // fields by name.
    void SetUp() override { RegisterGpsTypes(); }

    /// A graph under a root moved 100 m along x: A -> B one way, B - C both ways.
    void WriteRoads(const char* abType) {
        // Positions are local to the parent: with the root at x = 100, B at 50 ends up at world x
        // = 150. The B-C link names no connectionType and so relies on the default.
        world.WriteSceneText("Roads", std::string(R"({"format": 1, "name": "Roads", "objects": [
            {"id": 1, "name": "Pathnet", "position": [100, 0, 0], "components": [
                {"type": "Pathnet", "fields": {"pathfindFrameLimit": 2, "nodeColor": [1, 0, 0]}}]},
            {"id": 2, "name": "Nodes", "parent": 1},
            {"id": 3, "name": "A", "parent": 2, "components": [{"type": "PathnetNode", "fields": {"nodeID": 10}}]},
            {"id": 4, "name": "B", "parent": 2, "position": [50, 0, 0],
             "components": [{"type": "PathnetNode", "fields": {"nodeID": 20}}]},
            {"id": 5, "name": "C", "parent": 2, "position": [50, 0, 50],
             "components": [{"type": "PathnetNode", "fields": {"nodeID": 30}}]},
            {"id": 6, "name": "Connections", "parent": 1},
            {"id": 7, "name": "A-B", "parent": 6, "components": [{"type": "PathnetConnection", "fields":
                {"nodeIDA": 10, "nodeIDB": 20, "connectionType": ")") +
                                          abType + R"("}}]},
            {"id": 8, "name": "B-C", "parent": 6, "components": [{"type": "PathnetConnection", "fields":
                {"nodeIDA": 20, "nodeIDB": 30, "speedWeight": 3.5}}]}]})");
    }

    PnPath Ask(Vec3 from, Vec3 to, int64_t* frame = nullptr) {
        PnPath answer;
        bool answered = false;
        // The callback writes to locals by reference, so it has to run before Ask returns.
        Pathnet::FindPath(from, to, [&](const PnPath& path) {
            answer = path;
            answered = true;
            if (frame) *frame = world.frame();
        });
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(world.StepUntil([&] { return answered; }, 20));
        return answer;
    }
};

TEST_F(PathnetSceneFile, GraphFromAFileAnswersRoutesInWorldPositions) {
    WriteRoads("UnidirectionalAToB");
    ASSERT_TRUE(world.scenes().LoadNow("Roads", eng::LoadSceneMode::Additive));
    ASSERT_TRUE(Pathnet::instance);
    EXPECT_EQ(Pathnet::instance->pathfindFrameLimit, 2);
    const int64_t asked = world.frame();
    int64_t answeredIn = 0;
    // The origin lies nearest A and the target nearest C, so the route needs both links.
    PnPath there = Ask({98, 0, 1}, {151, 0, 52}, &answeredIn);
    ASSERT_TRUE(there.has_value());
    std::vector<Vec3> points;
    for (const PnWaypoint& w : *there) points.push_back(w.position);
    EXPECT_EQ(points, (std::vector<Vec3>{{100, 0, 0}, {150, 0, 0}, {150, 0, 50}, {151, 0, 52}}));
    EXPECT_EQ(answeredIn, asked + 2) << "three expansions at two a frame, starting the next frame";
    // C reaches B over the two-way link, but B has no connection back to A.
    EXPECT_FALSE(Ask({150, 0, 50}, {100, 0, 0}).has_value()) << "A -> B is one way";
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(PathnetSceneFile, UnknownConnectionTypeNameFailsTheFileOnOneLine) {
    WriteRoads("Sideways");
    EXPECT_FALSE(world.scenes().LoadNow("Roads", eng::LoadSceneMode::Additive));
    ASSERT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("object \"A-B\", field \"PathnetConnection.connectionType\""));
    EXPECT_TRUE(world.Logged("unknown value \"Sideways\""));
    EXPECT_EQ(Pathnet::instance, nullptr) << "nothing of the file is left behind";
}

}  // namespace
}  // namespace trayek

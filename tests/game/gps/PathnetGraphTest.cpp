// Building the road graph from its authored objects, and the graph's own operations.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "tests/game/gps/PathnetFixture.h"

namespace trayek::testing {
namespace {

using eng::Vec3;
using Types = PathnetConnectionTypes;

class PathnetGraph : public PathnetFixture {
  protected:
    /// Outgoing connections of a node as (connected ID, disabled) pairs, in map order.
    std::vector<std::pair<int, bool>> Out(int id) {
        // The node must exist and the graph must be built, so call this only after a frame has
        // run.
        std::vector<std::pair<int, bool>> out;
        for (const PnConnection& c : net->nodes.Find(id)->connections())
            out.emplace_back(c.connectedNodeID, c.disabled);
        return out;
    }
};

TEST_F(PathnetGraph, NodesTakeTheirObjectsWorldPositionsInChildOrder) {
    // Moving the root separates world from local positions: node 10 is at (1000, 5, 20) in the
    // world but at (0, 0, 20) under its parent.
    root->transform().SetPosition({1000, 5, 0});
    Node(30, {1010, 5, 0});
    Node(10, {1000, 5, 20});
    Node(20, {990, 6, 0});
    engine.RunFrames(1);
    ASSERT_EQ(net->nodes.size(), 3);
    // The IDs are deliberately out of numeric order, so a container sorted by ID would fail here.
    std::vector<int> ids;
    for (const PnNode& n : net->nodes) ids.push_back(n.nodeID);
    EXPECT_EQ(ids, (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(net->nodes.Find(10)->position, Vec3(1000, 5, 20));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(PathnetGraph, ConnectionTypesGiveOutgoingConnectionsInTheirDirection) {
    for (int i = 1; i <= 4; ++i) Node(i, {10.0f * static_cast<float>(i), 0, 0});
    Link(1, 2);
    // A disabled link still enters the map with its flag set, which is why node 2 lists {3, true}
    // below.
    Link(2, 3, Types::UnidirectionalAToB, true);
    // From B to A only, so the connection belongs to node 4. Node 3 is an end of two links and
    // still has no way out.
    Link(3, 4, Types::UnidirectionalBToA);
    Link(1, 4, Types::UnidirectionalAToB);
    engine.RunFrames(1);
    EXPECT_EQ(Out(1), (std::vector<std::pair<int, bool>>{{2, false}, {4, false}}));
    EXPECT_EQ(Out(2), (std::vector<std::pair<int, bool>>{{1, false}, {3, true}}));
    EXPECT_TRUE(Out(3).empty());
    EXPECT_EQ(Out(4), (std::vector<std::pair<int, bool>>{{3, false}}));
}

TEST_F(PathnetGraph, LaterNodeWithTheSameIdReplacesTheEarlierOneInItsPlace) {
    Node(1, {0, 0, 0});
    Node(2, {10, 0, 0});
    // The entry keeps its place from the first add but takes the position of the last, so the
    // graph holds two nodes, not three.
    Node(1, {-7, 0, 0});
    engine.RunFrames(1);
    ASSERT_EQ(net->nodes.size(), 2);
    EXPECT_EQ(net->nodes.begin()->nodeID, 1) << "keeps the order of the first add";
    EXPECT_EQ(net->nodes.Find(1)->position, Vec3(-7, 0, 0));
    EXPECT_TRUE(log.Contains("reuses node ID 1"));
}

// Each value is one way to author a bad part; the switch in the test builds it, and the BadPart
// beside it holds the text the log must contain.
enum class Flaw { BareNode, NodeWithoutId, NotANumber, BareConnection, MissingNode, UnknownType };
struct BadPart {
    Flaw flaw;
    const char* message;
};
// Lets GoogleTest print a failing parameter as its message instead of raw bytes. It has to stay in
// the same namespace as BadPart to be found.
std::ostream& operator<<(std::ostream& o, const BadPart& p) {
    return o << p.message;
}
class PathnetBadPart : public PathnetGraph, public ::testing::WithParamInterface<BadPart> {};

TEST_P(PathnetBadPart, BadAuthoredPartIsReportedOnOneLineAndLeftOutAlone) {
    // Two good nodes joined by a good connection survive whatever is wrong next to them.
    Node(1, {0, 0, 0});
    Node(2, {10, 0, 0});
    Link(1, 2);
    switch (GetParam().flaw) {
        case Flaw::BareNode:
            Child(nodeRoot, "Bare");
            break;
        case Flaw::NodeWithoutId:
            // Setting -1 is the same as giving no ID, so this node must be refused although it has
            // a PathnetNode.
            Node(-1, {5, 0, 0});
            break;
        case Flaw::NotANumber:
            Node(3, {std::nanf(""), 0, 0});
            break;
        case Flaw::BareConnection:
            Child(connectionRoot, "Loose");
            break;
        case Flaw::MissingNode:
            Link(2, 99);
            break;
        case Flaw::UnknownType:
            // 7 is no named connection type. The good link between the same two nodes must still
            // work after this one is dropped.
            Link(1, 2, static_cast<Types>(7));
            break;
    }
    // Asked before the first frame, so the single frame below has to build the graph, search it
    // and answer.
    auto answer = Request({0, 0, 0}, {10, 0, 0});
    engine.RunFrames(1);
    // Exactly one error: the bad part is reported once, and the good parts and the search add
    // none.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(GetParam().message));
    EXPECT_EQ(net->nodes.size(), 2);
    ASSERT_TRUE(answer->path.has_value());
    // Nodes 1 and 2, then the requested target itself, although it lies exactly on node 2.
    EXPECT_EQ(answer->path->size(), 3u);
}
// The quoted object names come from the Node and Link helpers of the fixture, so a change to their
// naming must be made here too.
INSTANTIATE_TEST_SUITE_P(
    Parts, PathnetBadPart,
    ::testing::Values(
        BadPart{Flaw::BareNode, "Pathnet node object 'Bare' has no PathnetNode"},
        BadPart{Flaw::NodeWithoutId, "Pathnet node object 'Node -1' has no node ID (-1)"},
        BadPart{Flaw::NotANumber,
                "Pathnet node object 'Node 3' has a position that is not a number"},
        BadPart{Flaw::BareConnection, "Pathnet connection object 'Loose' has no PathnetConnection"},
        BadPart{Flaw::MissingNode, "joins node 2 to node 99, and node 99 is not in the graph"},
        BadPart{Flaw::UnknownType,
                "Pathnet connection object 'Link 1-2' has unknown connection type 7"}));

TEST_F(PathnetGraph, ClosestNodeIdIsTheNearestInThreeDimensions) {
    Node(1, {0, 0, 0});
    Node(2, {10, 0, 0});
    Node(3, {4, 6, 0});
    // Distances from (4, 0, 0) are 4 to node 1 and 6 to both others. From (7, 0, 0), node 2 wins
    // with 3 against about 6.7 for node 3.
    engine.RunFrames(1);
    EXPECT_EQ(net->ClosestNodeID({4, 0, 0}), 1) << "3 is nearer in x but 6 m up";
    EXPECT_EQ(net->ClosestNodeID({7, 0, 0}), 2);
    EXPECT_EQ(net->ClosestNodeID({4, 5, 0}), 3);
}

TEST_F(PathnetGraph, CalculatePathLengthIsTheStraightDistanceAlongAConnection) {
    Node(1, {0, 0, 0});
    Node(2, {3, 4, 12});
    Node(3, {30, 0, 0});
    Link(1, 2, Types::UnidirectionalAToB);
    engine.RunFrames(1);
    // sqrt(9 + 16 + 144) = 13.
    EXPECT_FLOAT_EQ(net->CalculatePathLength(1, 2), 13.0f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    // The link is one-way, so the same pair asked backwards counts as not connected: the result is
    // 0 and an error is logged. Nodes 1 and 3 have no link at all and add the second error.
    EXPECT_EQ(net->CalculatePathLength(2, 1), 0.0f);
    EXPECT_TRUE(log.Contains("no connection from node 2 to node 1"));
    EXPECT_EQ(net->CalculatePathLength(1, 3), 0.0f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
}

TEST_F(PathnetGraph, TracePathFollowsParentsFromTheGivenNodeAndEndsAtTheTarget) {
    Node(1, {0, 0, 0});
    Node(2, {10, 0, 0});
    Node(3, {20, 0, 0});
    engine.RunFrames(1);
    // Parents are set by hand, so the trace is tested without a search. It walks 3, 2, 1 and
    // returns them in reverse, with the target position added last.
    net->nodes.Find(3)->parentNodeID = 2;
    net->nodes.Find(2)->parentNodeID = 1;
    auto positions = [](const std::vector<PnWaypoint>& w) {
        std::vector<Vec3> out;
        for (const auto& p : w) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(positions(net->TracePath({25, 0, 0}, 3)),
              (std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {25, 0, 0}}));
    // Node 1 has no parent, so the path is that node and the target. An ID of -1 names no node and
    // leaves the target alone.
    EXPECT_EQ(positions(net->TracePath({25, 0, 0}, 1)), (std::vector<Vec3>{{0, 0, 0}, {25, 0, 0}}));
    EXPECT_EQ(positions(net->TracePath({25, 0, 0}, -1)), (std::vector<Vec3>{{25, 0, 0}}));
    // Now 3, 2, 1 leads back to 3. Only a non-empty result and the log text are checked, so the
    // point where the loop is cut stays open.
    net->nodes.Find(1)->parentNodeID = 3;  // a loop set by hand is cut, not followed forever
    EXPECT_FALSE(net->TracePath({25, 0, 0}, 3).empty());
    EXPECT_TRUE(log.Contains("loops"));
}

TEST_F(PathnetGraph, RaiseHeightLiftsByOneCentimetre) {
    // Only y changes, from 2 to 2.01; x and z pass through.
    EXPECT_EQ(Pathnet::RaiseHeight({1, 2, 3}), Vec3(1, 2.01f, 3));
}

TEST_F(PathnetGraph, SearchValuesOfTheLastJobAreResetByTheNext) {
    Chain(3);
    Node(7, {0, 0, 50});  // unreachable: keeps its reset values
    auto first = Request({0, 0, 0}, {20, 0, 0});
    engine.RunFrames(1);
    EXPECT_GT(net->nodes.Find(2)->gCost, 0.0f);
    // Start and target are the same node, so this search ends without giving any neighbour a cost
    // or parent. What the other nodes hold afterwards comes from the reset.
    auto second = Request({20, 0, 0}, {20, 0, 0});
    engine.RunFrames(1);
    ASSERT_EQ(second->calls, 1);
    const PnNode& n0 = *net->nodes.Find(0);
    EXPECT_EQ(n0.gCost, 0.0f);
    EXPECT_EQ(n0.hCost, 0.0f);
    EXPECT_EQ(n0.parentNodeID, -1);
    // The first search reached node 1 from node 0, so -1 here shows that the old parent link was
    // cleared.
    EXPECT_EQ(net->nodes.Find(1)->parentNodeID, -1);
}

}  // namespace
}  // namespace trayek::testing

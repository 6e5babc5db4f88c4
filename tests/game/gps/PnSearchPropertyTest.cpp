// The game's search against the literal list-scanning search on random graphs full of ties:
// the same expansions in the same order, the same search values, the same routes, and on the
// engine the same answer in the same frame.
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "game/gps/PnSearch.h"
#include "tests/game/gps/LiteralPathSearch.h"
#include "tests/game/gps/PathnetFixture.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

// Builds random road graphs and compares two searches on them. MakeGraph plans nodes and links,
// and BuildMap turns the plan into a node map with the rules the engine's graph is expected to
// follow. The first test steps both searches side by side on separate maps; the second sends the
// same plan through the engine and derives the expected answer and frame from the literal search.
struct LinkPlan {
    int a, b;
    PathnetConnectionTypes type;
    bool disabled;
};
struct RandomGraph {
    std::vector<PnNode> nodes;  // in child order; IDs may repeat
    std::vector<LinkPlan> links;
};

// Small integer lattices make equal distances, equal costs and shared positions common.
Vec3 LatticePoint(std::mt19937& rng) {
    std::uniform_int_distribution<int> xz(0, 3), y(0, 1);
    return {static_cast<float>(xz(rng)), static_cast<float>(y(rng)), static_cast<float>(xz(rng))};
}

RandomGraph MakeGraph(std::mt19937& rng) {
    RandomGraph g;
    const int n = std::uniform_int_distribution<int>(1, 90)(rng);
    // Drawing n IDs from 0 to 3n/2 makes repeats likely: 10 nodes choose among 16 IDs.
    std::uniform_int_distribution<int> id(0, 3 * n / 2);
    for (int i = 0; i < n; ++i) g.nodes.emplace_back(id(rng), LatticePoint(rng));
    // Both ends of a link are picked independently, so links from a node to itself and repeated
    // pairs occur too.
    std::uniform_int_distribution<int> pick(0, n - 1), type(0, 2), count(0, 3 * n);
    std::bernoulli_distribution off(0.15);
    // The braces evaluate their elements from left to right, so the random draws keep a fixed
    // order and a seed gives the same graph each run.
    for (int m = count(rng); m > 0; --m)
        g.links.push_back({g.nodes[static_cast<size_t>(pick(rng))].nodeID,
                           g.nodes[static_cast<size_t>(pick(rng))].nodeID,
                           static_cast<PathnetConnectionTypes>(type(rng)), off(rng)});
    return g;
}

PnNodeMap BuildMap(const RandomGraph& g) {
    PnNodeMap map;
    // A repeated ID keeps its first slot but takes the later position.
    for (const PnNode& n : g.nodes) map.Put(PnNode(n.nodeID, n.position));
    for (const LinkPlan& l : g.links) {
        // Link ends are taken from the planned nodes, so Find succeeds. The references stay valid
        // because no node is added after this point.
        PnNode& a = *map.Find(l.a);
        PnNode& b = *map.Find(l.b);
        if (l.type != PathnetConnectionTypes::UnidirectionalBToA) a.AddConnection(l.b, l.disabled);
        if (l.type != PathnetConnectionTypes::UnidirectionalAToB) b.AddConnection(l.a, l.disabled);
    }
    return map;
}

std::vector<Vec3> Trace(const PnNodeMap& map, const Vec3& target, int nodeID) {
    Pathnet graph;  // TracePath reads only the nodes
    graph.nodes = map;
    std::vector<Vec3> out;
    for (const PnWaypoint& w : graph.TracePath(target, nodeID)) out.push_back(w.position);
    return out;
}

/// How many frontier nodes share the smallest gCost + hCost right now.
int TiedAtTheFront(const PnNodeMap& map, const std::vector<int>& open) {
    float best = 0.0f;
    int tied = 0;
    for (int id : open) {
        const float f = map.Find(id)->FCost();
        // The first node sets the minimum whatever its cost. Equality is exact on purpose, since
        // only exactly equal sums are ties.
        if (tied == 0 || f < best) {
            best = f;
            tied = 1;
        } else if (f == best) {
            ++tied;
        }
    }
    return tied;
}

TEST(PnSearch, ExpandsWhatTheLiteralListScanExpandsOnRandomGraphs) {
    std::mt19937 rng(20240611);
    int ties = 0, routes = 0, noRoutes = 0, toggles = 0;
    for (int round = 0; round < 3000; ++round) {
        const RandomGraph g = MakeGraph(rng);
        // Each search writes costs and parents into its nodes, so they cannot share a map.
        PnNodeMap fastMap = BuildMap(g), literalMap = BuildMap(g);
        const int s = reference::ClosestNodeID(literalMap, LatticePoint(rng));
        const int t = reference::ClosestNodeID(literalMap, LatticePoint(rng));
        PnSearch fast;
        reference::LiteralPathSearch literal;
        fast.Begin(fastMap, s, t);
        literal.Begin(literalMap, s, t);
        std::bernoulli_distribution toggle(0.1);
        while (literal.Running()) {
            ASSERT_TRUE(fast.Running()) << "round " << round;
            // Ties are counted before the expansion, while the frontier is still the one the next
            // choice is made from.
            if (TiedAtTheFront(literalMap, literal.OpenNodeIDs()) > 1) ++ties;
            fast.ExpandNext();
            literal.ExpandNext();
            ASSERT_EQ(fast.currentNodeID(), literal.currentNodeID()) << "round " << round;
            if (toggle(rng) && !g.links.empty()) {
                // Between frames the game may switch links; both searches see the same switch.
                const LinkPlan& l =
                    g.links[std::uniform_int_distribution<size_t>(0, g.links.size() - 1)(rng)];
                // The switch must reach both maps, or the searches would part ways for a reason
                // that is not theirs. A one-way plan may have no entry from l.a to l.b, and then
                // neither map changes.
                for (PnNodeMap* map : {&fastMap, &literalMap})
                    if (const PnConnection* c = map->Find(l.a)->FindConnection(l.b))
                        map->Find(l.a)->UpdateConnection(l.b, !c->disabled);
                ++toggles;
            }
        }
        ASSERT_FALSE(fast.Running()) << "round " << round;
        ASSERT_EQ(fast.found(), literal.found()) << "round " << round;
        ASSERT_EQ(fast.ClosedNodeIDs(), literal.ClosedNodeIDs()) << "round " << round;
        ASSERT_EQ(fast.OpenNodeIDs(), literal.OpenNodeIDs()) << "round " << round;
        // Both maps were filled in the same order, so equal slots hold the same node.
        for (int i = 0; i < fastMap.size(); ++i) {
            const PnNode &a = fastMap.AtSlot(i), &b = literalMap.AtSlot(i);
            // Comparing bits demands the same arithmetic in the same order; even 0.0 and -0.0
            // count as different.
            ASSERT_EQ(std::bit_cast<uint32_t>(a.gCost), std::bit_cast<uint32_t>(b.gCost))
                << "round " << round;
            ASSERT_EQ(std::bit_cast<uint32_t>(a.hCost), std::bit_cast<uint32_t>(b.hCost))
                << "round " << round;
            ASSERT_EQ(a.parentNodeID, b.parentNodeID) << "round " << round;
        }
        if (literal.found()) {
            ++routes;
            // The shift keeps the target apart from its node, so the appended last point can be
            // told from the node before it.
            const Vec3 target = literalMap.Find(t)->position + Vec3(0.5f, 0, 0);
            ASSERT_EQ(Trace(fastMap, target, fast.currentNodeID()),
                      Trace(literalMap, target, literal.currentNodeID()));
        } else {
            ++noRoutes;
        }
    }
    // The rounds must really have exercised ties, dead ends, found routes and switched links.
    // (This seed gives about 2500 tied choices, 1760 routes, 1240 dead ends and 2100 switches.)
    EXPECT_GT(ties, 1500);
    // These minimums sit well below the counts above, so they guard against rounds that test
    // nothing without pinning exact numbers.
    EXPECT_GT(routes, 1000);
    EXPECT_GT(noRoutes, 800);
    EXPECT_GT(toggles, 1500);
}

class PathnetMatchesLiteral : public PathnetFixture, public ::testing::WithParamInterface<int> {};

TEST_P(PathnetMatchesLiteral, AnswerAndItsFrameMatchTheLiteralSearch) {
    std::mt19937 rng(static_cast<uint32_t>(1000 + GetParam()));
    const RandomGraph g = MakeGraph(rng);
    // The 48 seeds go through these eight limits in turn, so each limit is tried on six graphs.
    const int limits[] = {1, 2, 3, 5, 17, 250, 0, -2};
    net->pathfindFrameLimit = limits[GetParam() % 8];
    for (const PnNode& n : g.nodes) Node(n.nodeID, n.position);
    for (const LinkPlan& l : g.links) Link(l.a, l.b, l.type, l.disabled);
    const Vec3 from = LatticePoint(rng), to = LatticePoint(rng);
    auto answer = Request(from, to);
    RunUntilAnswered(*answer, 2000);

    // The expected result comes from a fresh map that the engine's search has not written to.
    PnNodeMap map = BuildMap(g);
    const int s = reference::ClosestNodeID(map, from), t = reference::ClosestNodeID(map, to);
    reference::LiteralPathSearch literal;
    literal.Begin(map, s, t);
    while (literal.Running()) literal.ExpandNext();
    const int64_t limit = std::abs(net->pathfindFrameLimit);
    // Each full slice costs one more frame, even when it ends the search: 6 expansions at limit 3
    // give 1 + 2 = 3, and 5 give 2. A limit of 0 does everything in frame 1 and must not reach the
    // division.
    const int64_t frame = 1 + (limit == 0 ? 0 : literal.expansions() / limit);

    ASSERT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->frame, frame) << literal.expansions() << " expansions, limit " << limit;
    EXPECT_EQ(net->closedNodes(), literal.ClosedNodeIDs());
    ASSERT_EQ(answer->path.has_value(), literal.found());
    if (literal.found()) {
        EXPECT_EQ(Positions(answer->path), Trace(map, to, literal.currentNodeID()));
    }
}
INSTANTIATE_TEST_SUITE_P(Seeds, PathnetMatchesLiteral, ::testing::Range(0, 48));

}  // namespace
}  // namespace trayek::testing

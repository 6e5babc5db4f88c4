// Connection bookkeeping of a graph node and its search values.
#include <gtest/gtest.h>

#include <ostream>

#include "game/gps/PnNode.h"
#include "game/gps/PnNodeMap.h"

namespace trayek {
namespace {

// Checks how a node edits its list of outgoing connections, how its search values are reset, and
// how the node map orders its entries. Connections are flattened here into pairs of ID and
// disabled flag in stored order, so one comparison covers content, flags and order. Order matters
// because the route search breaks ties by it.
std::vector<std::pair<int, bool>> Out(const PnNode& n) {
    std::vector<std::pair<int, bool>> out;
    for (const PnConnection& c : n.connections()) out.emplace_back(c.connectedNodeID, c.disabled);
    return out;
}

struct Edit {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*apply)(PnNode&);
    std::vector<std::pair<int, bool>> after;  // starting from {2, false}, {5, true}
};
std::ostream& operator<<(std::ostream& o, const Edit& p) {
    return o << p.what;
}
class PnNodeEdit : public ::testing::TestWithParam<Edit> {};

TEST_P(PnNodeEdit, ConnectionOperationsChangeOnlyWhatTheySay) {
    PnNode n(1, {0, 0, 0});
    // One enabled and one disabled entry, so that both enabling and disabling can show a change.
    n.AddConnection(2, false);
    n.AddConnection(5, true);
    GetParam().apply(n);
    EXPECT_EQ(Out(n), GetParam().after) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, PnNodeEdit,
    ::testing::Values(
        Edit{"add new",
             [](PnNode& n) { n.AddConnection(9, false); },
             {{2, false}, {5, true}, {9, false}}},
        Edit{"add existing updates the flag in place",
             [](PnNode& n) { n.AddConnection(2, true); },
             {{2, true}, {5, true}}},
        Edit{"update", [](PnNode& n) { n.UpdateConnection(5, false); }, {{2, false}, {5, false}}},
        Edit{"update absent",
             [](PnNode& n) { n.UpdateConnection(9, true); },
             {{2, false}, {5, true}}},
        Edit{"disable", [](PnNode& n) { n.DisableConnection(2); }, {{2, true}, {5, true}}},
        Edit{"enable", [](PnNode& n) { n.EnableConnection(5); }, {{2, false}, {5, false}}},
        Edit{"disable absent", [](PnNode& n) { n.DisableConnection(9); }, {{2, false}, {5, true}}},
        Edit{"remove", [](PnNode& n) { n.RemoveConnection(2); }, {{5, true}}},
        Edit{"remove absent", [](PnNode& n) { n.RemoveConnection(9); }, {{2, false}, {5, true}}},
        Edit{"remove then add goes last",
             [](PnNode& n) {
                 // Removing gives up the old place, so the new entry for 2 lands behind 5. Adding
                 // 2 without removing it would have kept it in front.
                 n.RemoveConnection(2);
                 n.AddConnection(2, false);
             },
             {{5, true}, {2, false}}}));

TEST(PnNode, ResetClearsSearchValuesAndFCostIsTheirSum) {
    PnNode n(3, {1, 2, 3});
    n.gCost = 2.5f;
    n.hCost = 4.0f;
    n.parentNodeID = 8;
    EXPECT_FLOAT_EQ(n.FCost(), 6.5f);
    // Only the values of one search are cleared. The node keeps its ID, so it can be used again by
    // the next search.
    n.ResetPathfindingVars();
    EXPECT_EQ(n.gCost, 0.0f);
    EXPECT_EQ(n.hCost, 0.0f);
    EXPECT_EQ(n.parentNodeID, -1);
    EXPECT_EQ(n.nodeID, 3);
}

TEST(PnNodeMap, KeepsFirstAddOrderAndReplacesInPlace) {
    PnNodeMap map;
    map.Put(PnNode(5, {0, 0, 0}));
    // Negative IDs are valid keys. The -1 that SlotOf returns means no slot and says nothing about
    // an ID.
    map.Put(PnNode(-3, {1, 0, 0}));
    // The repeated ID overwrites slot 0 with the new position, and the size stays 2.
    map.Put(PnNode(5, {2, 0, 0}));
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.AtSlot(0).nodeID, 5);
    EXPECT_EQ(map.AtSlot(0).position.x, 2.0f);
    EXPECT_EQ(map.SlotOf(-3), 1);
    EXPECT_EQ(map.SlotOf(4), -1);
    EXPECT_EQ(map.Find(4), nullptr);
    map.Clear();
    EXPECT_TRUE(map.empty());
}

}  // namespace
}  // namespace trayek

// The road graph's A* search, one node expansion per step so that the caller can spread it over
// frames. It expands exactly the nodes, in exactly the order, that scanning the frontier list for
// the first smallest gCost + hCost would, but finds that node with a heap and tests membership
// with per-node flags.
#pragma once
#include <cstdint>
#include <vector>

#include "game/gps/PnNodeMap.h"

namespace trayek {

class PnSearch {
  public:
    /// Resets every node's search values and opens the start node. Both IDs must be in the graph.
    void Begin(PnNodeMap& nodes, int startNodeID, int targetNodeID);
    /// The frontier is not empty and the target has not been reached.
    bool Running() const { return graph_ && openCount_ > 0 && !found_; }
    /// Expands the frontier node with the smallest gCost + hCost (the earliest opened on ties).
    void ExpandNext();

    bool found() const { return found_; }
    /// The node expanded last (the target after a successful search), -1 before the first step.
    int currentNodeID() const { return currentNodeID_; }
    int expansions() const { return static_cast<int>(closed_.size()); }
    /// The frontier, in the order its nodes were opened.
    std::vector<int> OpenNodeIDs() const;
    /// The expanded nodes, in expansion order.
    const std::vector<int>& ClosedNodeIDs() const { return closed_; }

  private:
    enum class State : uint8_t { Unseen, Open, Closed };
    // A heap key orders by gCost + hCost, then by when the node was opened, in one integer:
    // costs are never negative, and the bits of non-negative floats sort like the floats.
    static uint64_t Key(float f, uint32_t order);
    int Resolve(const PnConnection& c) const;
    void Open(int slot, float g, float h, int parentID);
    void EnsureSlots();

    PnNodeMap* graph_ = nullptr;
    int targetSlot_ = -1;
    int currentNodeID_ = -1;
    bool found_ = false;
    int openCount_ = 0;
    uint32_t nextOrder_ = 0;
    std::vector<State> state_;
    std::vector<uint32_t> order_;  // per slot: when it was opened
    std::vector<int> openedSlot_;  // per opening: which slot
    std::vector<uint64_t> heap_;   // min-heap of keys; may hold outdated keys of nodes
                                   // improved or closed since
    std::vector<int> closed_;
};

}  // namespace trayek

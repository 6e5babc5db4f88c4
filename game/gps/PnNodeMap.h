// The road graph's nodes keyed by node ID, kept in the order each ID was first added (the order
// nearest-node ties are settled in). Slots never move, so a node's slot is a stable handle.
#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "game/gps/PnNode.h"

namespace trayek {

class PnNodeMap {
  public:
    /// Stores the node under its ID; a node with an ID already present replaces the earlier one
    /// in its place. Returns the stored node.
    PnNode& Put(PnNode node);
    PnNode* Find(int nodeID);
    const PnNode* Find(int nodeID) const;
    bool Contains(int nodeID) const { return index_.count(nodeID) != 0; }
    /// The slot of the node with that ID, or -1.
    int SlotOf(int nodeID) const;
    PnNode& AtSlot(int slot) { return nodes_[static_cast<size_t>(slot)]; }
    const PnNode& AtSlot(int slot) const { return nodes_[static_cast<size_t>(slot)]; }

    int size() const { return static_cast<int>(nodes_.size()); }
    bool empty() const { return nodes_.empty(); }
    void Clear();

    auto begin() { return nodes_.begin(); }
    auto end() { return nodes_.end(); }
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

  private:
    std::vector<PnNode> nodes_;
    std::unordered_map<int, int> index_;
};

}  // namespace trayek

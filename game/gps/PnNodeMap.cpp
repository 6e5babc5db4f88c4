// Insertion-ordered node storage with an ID index.
#include "game/gps/PnNodeMap.h"

namespace trayek {

// Keeps nodes in a vector and maps each ID to its slot there; nodes are not removed singly, so
// slots hold until Clear, while growth may invalidate pointers from Find.
PnNode& PnNodeMap::Put(PnNode node) {
    // size() is the slot a new node will take; for a known ID try_emplace keeps the old slot.
    auto [it, added] = index_.try_emplace(node.nodeID, size());
    if (added) {
        nodes_.push_back(std::move(node));
        return nodes_.back();
    }
    PnNode& slot = nodes_[static_cast<size_t>(it->second)];
    slot = std::move(node);
    return slot;
}

PnNode* PnNodeMap::Find(int nodeID) {
    auto it = index_.find(nodeID);
    return it == index_.end() ? nullptr : &nodes_[static_cast<size_t>(it->second)];
}

const PnNode* PnNodeMap::Find(int nodeID) const {
    auto it = index_.find(nodeID);
    return it == index_.end() ? nullptr : &nodes_[static_cast<size_t>(it->second)];
}

int PnNodeMap::SlotOf(int nodeID) const {
    auto it = index_.find(nodeID);
    return it == index_.end() ? -1 : it->second;
}

void PnNodeMap::Clear() {
    nodes_.clear();
    index_.clear();
}

}  // namespace trayek

// The road graph's search written literally as docs/ARCHITECTURE.md states it: the frontier and
// the expanded set are plain lists, the frontier choice and every membership test are linear
// scans. Tests and the benchmark hold the game's search against it.
#pragma once
#include <algorithm>
#include <vector>

#include "game/gps/PnNodeMap.h"

namespace trayek::reference {

/// ID of the node nearest to the position, the first added winning ties; -1 when empty.
inline int ClosestNodeID(const PnNodeMap& nodes, const eng::Vec3& position) {
    int best = -1;
    float bestDistance = 0.0f;
    for (const PnNode& n : nodes) {
        const float d = PnDistance(position, n.position);
        // The -1 test takes the first node at whatever distance; after that the strict comparison
        // lets only a nearer one in, so of two nodes both 5 m away the earlier stays.
        if (best == -1 || d < bestDistance) {
            best = n.nodeID;
            bestDistance = d;
        }
    }
    return best;
}

// Call Begin, then ExpandNext while Running. Costs and parent links are written into the graph's
// own nodes, so the graph must outlive the search, and another search on it overwrites the result.
class LiteralPathSearch {
  public:
    // Both IDs must be in the graph, because ExpandNext dereferences what Find returns for them.
    void Begin(PnNodeMap& nodes, int startNodeID, int targetNodeID) {
        graph_ = &nodes;
        target_ = targetNodeID;
        // The start node joins the frontier without going through Set, so its reset gCost is the
        // base of every path cost.
        for (PnNode& n : nodes) n.ResetPathfindingVars();
        openNodes_ = {startNodeID};
        closedNodes_.clear();
        currentNodeID_ = -1;
        found_ = false;
    }
    // When this turns false after Begin, found() tells a reached target from a frontier that ran
    // empty.
    bool Running() const { return graph_ && !openNodes_.empty() && !found_; }

    void ExpandNext() {
        if (!Running()) return;
        int best = openNodes_.front();
        float bestCost = graph_->Find(best)->FCost();
        for (int id : openNodes_) {
            const float cost = graph_->Find(id)->FCost();
            // Strictly less: with costs 30, 20, 20 the second entry is taken, so ties go to the
            // node that was opened first.
            if (cost < bestCost) {
                best = id;
                bestCost = cost;
            }
        }
        currentNodeID_ = best;
        // Erasing in place keeps the others in opening order, which the tie rule depends on.
        openNodes_.erase(std::find(openNodes_.begin(), openNodes_.end(), best));
        // The target is closed too before the search stops, so expansions() counts it, but its
        // neighbours are never opened.
        closedNodes_.push_back(best);
        if (best == target_) {
            found_ = true;
            return;
        }
        PnNode& current = *graph_->Find(best);
        const PnNode& target = *graph_->Find(target_);
        for (const PnConnection& c : current.connections()) {
            if (c.disabled) continue;
            PnNode* n = graph_->Find(c.connectedNodeID);
            if (!n) continue;
            // A closed node is final: neither its cost nor its parent changes again.
            if (Contains(closedNodes_, n->nodeID)) continue;
            const float g = current.gCost + PnDistance(current.position, n->position);
            const float h = PnDistance(n->position, target.position);
            if (Contains(openNodes_, n->nodeID)) {
                // h depends only on the node and the target, so g decides: with h 8, a g of 12
                // replaces one of 15 (20 < 23). An equal cost keeps the old parent, and the node
                // keeps its place in the frontier.
                if (g + h < n->gCost + n->hCost) Set(*n, g, h, current.nodeID);
            } else {
                Set(*n, g, h, current.nodeID);
                openNodes_.push_back(n->nodeID);
            }
        }
    }

    bool found() const { return found_; }
    int currentNodeID() const { return currentNodeID_; }
    int expansions() const { return static_cast<int>(closedNodes_.size()); }
    const std::vector<int>& OpenNodeIDs() const { return openNodes_; }
    const std::vector<int>& ClosedNodeIDs() const { return closedNodes_; }

  private:
    static bool Contains(const std::vector<int>& list, int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    static void Set(PnNode& n, float g, float h, int parent) {
        n.gCost = g;
        n.hCost = h;
        n.parentNodeID = parent;
    }

    PnNodeMap* graph_ = nullptr;
    int target_ = -1;
    std::vector<int> openNodes_;
    std::vector<int> closedNodes_;
    int currentNodeID_ = -1;
    bool found_ = false;
};

}  // namespace trayek::reference

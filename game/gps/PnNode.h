// A node of the in-memory road graph: position, outgoing connections and the search values of
// the job being answered.
#pragma once
#include <glm/geometric.hpp>
#include <vector>

#include "engine/math/Math.h"
#include "game/gps/PnConnection.h"

namespace trayek {

/// Straight-line distance, the one cost measure of the graph. Kept inline and in one place so
/// that every search computes bit-identical costs.
inline float PnDistance(const eng::Vec3& a, const eng::Vec3& b) {
    return glm::length(a - b);
}

class PnNode {
  public:
    PnNode() = default;
    PnNode(int id, const eng::Vec3& pos) : nodeID(id), position(pos) {}

    int nodeID = -1;
    eng::Vec3 position{0.0f};
    float gCost = 0.0f;     // path length from the start node
    float hCost = 0.0f;     // straight-line distance to the target node
    int parentNodeID = -1;  // -1: none

    /// Outgoing connections keyed by the connected node's ID, in the order they were added.
    const std::vector<PnConnection>& connections() const { return connections_; }
    /// The connection to that node, or null.
    PnConnection* FindConnection(int connectedNodeID);
    const PnConnection* FindConnection(int connectedNodeID) const;

    /// Adds a connection; if one to that node exists, only its disabled flag changes.
    void AddConnection(int connectedNodeID, bool disabled);
    /// Sets the disabled flag of an existing connection; nothing if there is none.
    void UpdateConnection(int connectedNodeID, bool isDisabled);
    void DisableConnection(int connectedNodeID);
    void EnableConnection(int connectedNodeID);
    void RemoveConnection(int connectedNodeID);

    void ResetPathfindingVars() {
        gCost = 0.0f;
        hCost = 0.0f;
        parentNodeID = -1;
    }
    float FCost() const { return gCost + hCost; }

  private:
    std::vector<PnConnection> connections_;
};

}  // namespace trayek

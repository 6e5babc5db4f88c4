// Connection bookkeeping of a graph node. Degrees are small, so a vector in insertion order
// serves as the map and keeps the order the search walks the connections in.
#include "game/gps/PnNode.h"

#include <algorithm>

namespace trayek {

PnConnection* PnNode::FindConnection(int connectedNodeID) {
    for (PnConnection& c : connections_)
        if (c.connectedNodeID == connectedNodeID) return &c;
    return nullptr;
}

const PnConnection* PnNode::FindConnection(int connectedNodeID) const {
    for (const PnConnection& c : connections_)
        if (c.connectedNodeID == connectedNodeID) return &c;
    return nullptr;
}

void PnNode::AddConnection(int connectedNodeID, bool disabled) {
    if (PnConnection* c = FindConnection(connectedNodeID)) {
        c->disabled = disabled;
        return;
    }
    connections_.push_back(PnConnection{connectedNodeID, disabled});
}

void PnNode::UpdateConnection(int connectedNodeID, bool isDisabled) {
    if (PnConnection* c = FindConnection(connectedNodeID)) c->disabled = isDisabled;
}

void PnNode::DisableConnection(int connectedNodeID) {
    UpdateConnection(connectedNodeID, true);
}

void PnNode::EnableConnection(int connectedNodeID) {
    UpdateConnection(connectedNodeID, false);
}

void PnNode::RemoveConnection(int connectedNodeID) {
    std::erase_if(connections_,
                  [&](const PnConnection& c) { return c.connectedNodeID == connectedNodeID; });
}

}  // namespace trayek

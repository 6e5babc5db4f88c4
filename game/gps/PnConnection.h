// An outgoing link of a graph node, as the path search reads it.
#pragma once

namespace trayek {

struct PnConnection {
    int connectedNodeID = -1;
    bool disabled = false;
    /// Where the connected node was last found in the graph's storage; the search checks it
    /// against the node's ID before trusting it, so a stale value only costs a lookup.
    mutable int cachedSlot = -1;
};

}  // namespace trayek

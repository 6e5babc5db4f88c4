// An authored node of the road graph: a junction or bend; its object's position is the node's.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class PathnetNode : public eng::Component {
  public:
    int nodeID = -1;  // -1 until set

    void SetNodeID(int id) { nodeID = id; }
};

}  // namespace trayek

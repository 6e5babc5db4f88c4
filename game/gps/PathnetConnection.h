// An authored road stretch between two graph nodes, with its direction of travel.
#pragma once
#include "engine/core/Component.h"
#include "game/gps/PathnetConnectionTypes.h"

namespace trayek {

class PathnetConnection : public eng::Component {
  public:
    int nodeIDA = -1;
    int nodeIDB = -1;
    bool disabled = false;     // the search may not use it
    float speedWeight = 1.0f;  // authoring value; the graph weighs by length only
    PathnetConnectionTypes connectionType = PathnetConnectionTypes::Bidirectional;
    int editorSubnodeCounter = 0;  // authoring value

    void SetConnectionData(int a, int b, PathnetConnectionTypes type) {
        nodeIDA = a;
        nodeIDB = b;
        connectionType = type;
    }
};

}  // namespace trayek

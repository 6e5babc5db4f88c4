// The scene-file tables of the route-finding components.
#include "game/gps/GpsTypes.h"

#include "engine/core/Reflect.h"
#include "game/gps/Pathnet.h"
#include "game/gps/PathnetConnection.h"
#include "game/gps/PathnetGPS.h"
#include "game/gps/PathnetNode.h"

// Describes the route-finding components to the type registry by tying field and method names to
// their members. The enum's name list is a template specialisation and stands above
// RegisterGpsTypes, because it must be declared before any use that would instantiate the general
// template.
template <>
inline const std::vector<std::string>& eng::EnumNames<trayek::PathnetConnectionTypes>() {
    // Listed in the order of the enum values 0, 1 and 2, so index 2 is UnidirectionalBToA; keep
    // the two in step when a type is added.
    static const std::vector<std::string> names{"Bidirectional", "UnidirectionalAToB",
                                                "UnidirectionalBToA"};
    return names;
}

namespace trayek {

void RegisterGpsTypes() {
    eng::Reflect<PathnetNode>("PathnetNode")
        .Field("nodeID", &PathnetNode::nodeID)
        .Method("SetNodeID", &PathnetNode::SetNodeID);
    eng::Reflect<PathnetConnection>("PathnetConnection")
        .Field("nodeIDA", &PathnetConnection::nodeIDA)
        .Field("nodeIDB", &PathnetConnection::nodeIDB)
        .Field("disabled", &PathnetConnection::disabled)
        .Field("speedWeight", &PathnetConnection::speedWeight)
        .Field("connectionType", &PathnetConnection::connectionType)
        .Field("editorSubnodeCounter", &PathnetConnection::editorSubnodeCounter);
    eng::Reflect<Pathnet>("Pathnet")
        .Field("nodeColor", &Pathnet::nodeColor)
        .Field("nodeSize", &Pathnet::nodeSize)
        .Field("arrowSize", &Pathnet::arrowSize)
        .Field("pathfindFrameLimit", &Pathnet::pathfindFrameLimit)
        .Field("editorNodeCounter", &Pathnet::editorNodeCounter);
    // Everything the line needs it finds when it starts: no authored fields.
    eng::Reflect<PathnetGPS>("PathnetGPS");
}

}  // namespace trayek

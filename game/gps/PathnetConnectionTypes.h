// Direction of travel of an authored road stretch.
#pragma once

namespace trayek {

enum class PathnetConnectionTypes {
    Bidirectional = 0,       // both ways
    UnidirectionalAToB = 1,  // from node A to node B only
    UnidirectionalBToA = 2,  // from node B to node A only
};

}  // namespace trayek

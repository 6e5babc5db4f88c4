// A half-line in world or local space, for picking and casts.
#pragma once
#include "engine/math/Math.h"

namespace eng {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng

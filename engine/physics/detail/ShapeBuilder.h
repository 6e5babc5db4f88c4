// Builds the Bullet shape of a collider from its fields and its object's scale.
#pragma once
#include "engine/math/Math.h"

namespace eng {

struct ColliderRecord;

/// Fills r.shape, r.shapeOffset and r.volume. `convexOnly` asks for a shape a moving body can
/// carry. Bad data gets one error line and leaves the collider without a shape (false).
bool BuildColliderShape(ColliderRecord& r, const Vec3& scale, bool convexOnly);

}  // namespace eng

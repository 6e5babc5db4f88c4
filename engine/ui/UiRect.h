// An axis-aligned rectangle in UI units: x, y of its lower-left corner, then width and height.
#pragma once
#include "engine/math/Math.h"

namespace eng {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inclusive of the edges, so a point on the border of two controls hits both.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    /// The point at normalised coordinates (0,0 lower-left, 1,1 upper-right).
    Vec2 PointAt(Vec2 n) const { return {x + width * n.x, y + height * n.y}; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace eng

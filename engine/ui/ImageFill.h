// The geometry of a partly filled image: a horizontal or vertical strip, or a pie sweep around a
// corner (90°), an edge's middle (180°) or the centre (360°), clockwise or not, from an origin.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/UiRect.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// Origins, by method:
///   Horizontal: 0 left, 1 right.                Vertical: 0 bottom, 1 top.
///   Radial90:   0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right (the corner swept
///   around). Radial180:  0 bottom, 1 left, 2 top, 3 right (the edge whose middle is swept around).
///   Radial360:  0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
struct FillSettings {
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    float amount = 1.0f;  // 0..1
    bool clockwise = true;
};

/// A polygon mesh in the rectangle's units, with texture coordinates mapped across `uv`.
struct FillMesh {
    std::vector<Vec2> positions;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // triangles
    /// Area covered, for checks.
    float Area() const;
    /// Whether a point lies inside one of the triangles.
    bool Covers(Vec2 p) const;
};

FillMesh BuildFill(const UiRect& rect, const UiRect& uv, const FillSettings& fill);

}  // namespace eng

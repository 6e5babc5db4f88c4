// Axis-aligned boxes in world or local space, for culling, picking and layout.
#pragma once
#include <algorithm>
#include <limits>

#include "engine/math/Math.h"

namespace eng {

// An axis-aligned box that starts inverted, min at the largest float and max at the lowest, so it
// counts as empty and the first encapsulated point becomes both corners. A box around one point is
// valid with size zero; size, merging and Transformed use valid() to tell the two apart.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    static Bounds FromCenterSize(const Vec3& center, const Vec3& size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    bool valid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return valid() ? max - min : Vec3(0); }
    Vec3 extents() const { return size() * 0.5f; }
    void Encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        // The inverted corners of an empty box would stretch this one to the float limits.
        if (!b.valid()) return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
               p.z <= max.z;
    }
    /// The box around this box after a transform (all eight corners).
    Bounds Transformed(const Mat4& m) const {
        Bounds out;
        if (!valid()) return out;
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the corner: i = 5 gives max.x, min.y, max.z.
            Vec3 c((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
            out.Encapsulate(Vec3(m * Vec4(c, 1.0f)));
        }
        return out;
    }
};

}  // namespace eng

// Triangle data for mesh colliders, shareable as a named asset (a road, a bridge deck), so that
// physics needs nothing from the renderer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Math.h"

namespace eng {

class CollisionMesh : public Asset {
  public:
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// Call after changing the data in place so that colliders using it rebuild.
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }
    /// False (with the reason) when an index is out of range or the count is not a multiple of 3.
    bool Validate(std::string* why = nullptr) const;

  private:
    uint64_t version_ = 0;
};

}  // namespace eng

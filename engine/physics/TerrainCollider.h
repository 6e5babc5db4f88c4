// A heightfield ground: a grid of heights with the object's position at its corner (x = column,
// z = row). Heights are fractions of size.y, so a height of 1 lies size.y above the corner.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/physics/Collider.h"

namespace eng {

/// A heights grid that several colliders (or the renderer's terrain) can share by name.
class HeightfieldData : public Asset {
  public:
    int resolutionX = 0;         // samples along x (columns)
    int resolutionZ = 0;         // samples along z (rows)
    std::vector<float> heights;  // row-major: heights[row * resolutionX + column]
    Vec3 size{1.0f};             // world extent along x, height scale, extent along z

    float At(int column, int row) const { return heights[row * resolutionX + column]; }
    /// Interpolated world height above the corner at local (x, z), clamped to the grid.
    float SampleHeight(float x, float z) const;
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

  private:
    uint64_t version_ = 0;
};

class TerrainCollider : public Collider {
  public:
    TerrainCollider() : Collider(ColliderKind::Terrain) {}
    /// Used when set; otherwise the own grid below.
    std::shared_ptr<HeightfieldData> terrainData;
    int resolutionX = 0;
    int resolutionZ = 0;
    std::vector<float> heights;
    Vec3 size{1.0f};

    /// Replaces the own grid (row-major, resolutionX * resolutionZ values) and rebuilds.
    void SetHeights(int resX, int resZ, std::vector<float> h, const Vec3& worldSize);
    /// The grid in use: the shared data or the own fields.
    int gridX() const { return terrainData ? terrainData->resolutionX : resolutionX; }
    int gridZ() const { return terrainData ? terrainData->resolutionZ : resolutionZ; }
    const std::vector<float>& grid() const { return terrainData ? terrainData->heights : heights; }
    Vec3 gridSize() const { return terrainData ? terrainData->size : size; }

    static void Register();

  protected:
    uint64_t ShapeKey() const override;
};

}  // namespace eng

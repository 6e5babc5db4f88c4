// The ground of a terrain tile: when the tile wakes it reads the tile's ground file (heights,
// surface weights and road meshes, written by the content builder beside the scene) from the
// content folder and hands them to the tile's terrain renderer, its terrain collider and the road
// objects' mesh filters and mesh colliders. A missing or damaged file leaves the tile without
// ground and says so in one error line.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class MeshCollider;
class MeshFilter;
class Terrain;
class TerrainCollider;
}  // namespace eng

namespace trayek {

struct TileGroundData;

class TileGround : public eng::Component {
  public:
    /// The ground file, relative to the content folder ("tiles/Terrain 3.ground").
    std::string file;
    eng::Terrain* terrain = nullptr;
    eng::TerrainCollider* terrainCollider = nullptr;
    /// Filters drawing the file's meshes, by the mesh names at the same places.
    std::vector<eng::MeshFilter*> meshFilters;
    std::vector<std::string> meshNames;
    /// Colliders on the file's meshes, by the mesh names at the same places.
    std::vector<eng::MeshCollider*> meshColliders;
    std::vector<std::string> colliderNames;

    void Awake() override;
    /// Hands `data` to the renderer, the colliders and the filters; false (with one error line)
    /// when a named mesh is missing.
    bool Apply(const TileGroundData& data);
    /// The file's path in the engine's content folder.
    std::string Path() const;

    static void Register();
};

}  // namespace trayek

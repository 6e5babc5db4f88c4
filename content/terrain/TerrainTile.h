// The world-content builder's terrain step: one tile's heights and surface weights from its
// noise settings, made by the terrain generator's own fills, and the tile placed in a scene with
// its renderer and its collider on the same heights (what the player sees is what the bus drives
// on). Tiles are made in parallel: this runs at build time, not in the game's frame.
#pragma once
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "game/terrain/NoiseData.h"

namespace eng {
class GameObject;
class Material;
class Scene;
class TerrainData;
}  // namespace eng

namespace trayek::content {

struct TerrainTileSettings {
    int terrainSize = 3000;  // side of the square tile, metres
    NoiseData ground;
    NoiseData mountain;
};

struct TerrainTile {
    int resolution = 0;  // heightmap samples per side
    eng::Vec3 size{0.0f};
    std::vector<float> heights;  // fractions of size.y, row-major (row = z)
    int alphamapResolution = 0;
    std::vector<eng::Vec4> weights;  // layer weights per cell, row-major, each summing to 1
};

/// The tile's heights and weights, the rows shared among `threads` workers (0: one per core).
/// An empty tile (resolution 0) with one error line when the settings cannot make a terrain.
TerrainTile GenerateTerrainTile(const TerrainTileSettings& settings, int threads = 0);
/// Several tiles at once on `cores` workers (0: one per core), a tile per worker first and the
/// cores left over shared among the rows of each tile.
std::vector<TerrainTile> GenerateTerrainTiles(const std::vector<TerrainTileSettings>& settings,
                                              int cores = 0);

/// The tile as terrain data the renderer draws (layers left at their defaults).
std::shared_ptr<eng::TerrainData> MakeTerrainData(TerrainTile tile);
/// A "Terrain" object at `corner` in `scene`: the terrain renderer and collider on the tile.
eng::GameObject* PlaceTerrainTile(const TerrainTile& tile, eng::Scene* scene, eng::Vec3 corner,
                                  std::shared_ptr<eng::Material> material = nullptr);

}  // namespace trayek::content

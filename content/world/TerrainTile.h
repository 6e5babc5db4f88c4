// The terrain tiles "Terrain 1" to "Terrain 8" as far as the trip needs them today: each holds its
// data object (teleport target, four arrival points, cinematic viewpoints), its four map-change
// sensors at the tile's edges with the ends of the world closed in the first and last tile, and
// its road-sign names. The road itself still lies in the driving scene, inside the first tile.
#pragma once

namespace trayek::content {

class ModelKit;

inline constexpr int kTileCount = 8;

/// Builds tile `n` (1..8) into the kit's scene.
void BuildTerrainTile(ModelKit& kit, int n);

}  // namespace trayek::content

// The road surfaces of one terrain tile as meshes: the main road from the tile's west edge to its
// east edge (stopping at the ferry's quays), the junction arms and the terminal aprons of the
// tile's town, with their lane markings (centre line, lane lines on four-lane stretches, edge
// lines), and the same surfaces as the collider the bus drives on. Cross-sections every few metres
// follow the road line's curve and heights, and the tiles' end sections lie on the tile edges, so
// the road is continuous from tile to tile.
#pragma once
#include <vector>

#include "content/world/RoadLayout.h"
#include "game/terrain/TileGroundFile.h"

namespace trayek::content {

inline constexpr const char* kRoadMesh = "Jalan";                // asphalt, then markings
inline constexpr const char* kRoadCollisionMesh = "JalanPadat";  // what the wheels meet

struct RoadMeshes {
    TileGroundMesh visual;     // sub-mesh 0 asphalt, 1 markings
    TileGroundMesh collision;  // one sub-mesh
};

/// The x of the main road's cross-sections in tile n (a few metres apart, the tile's ends and
/// the quays included), in pieces broken where the road is over water.
std::vector<std::vector<float>> RoadSections(const WorldPlan& plan, int tile);

RoadMeshes BuildRoadMeshes(const RoadLayout& layout, int tile);

}  // namespace trayek::content

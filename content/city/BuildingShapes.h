// The catalogue of building kinds: the mesh each is drawn with and its footprint (width along the
// road, depth away from it) and height, which the town builder spaces them by and fits their
// colliders to.
#pragma once
#include <vector>

namespace trayek::content {

enum class BuildingKind { House, ShopHouse, Office, Mosque, MarketHall };

struct BuildingShape {
    const char* mesh;
    BuildingKind kind;
    int variant;  // the kind's own variant, 0 up
    float width, depth, height;
};

const std::vector<BuildingShape>& BuildingShapes();
/// The shapes of one kind, in catalogue order.
std::vector<const BuildingShape*> ShapesOf(BuildingKind kind);

}  // namespace trayek::content

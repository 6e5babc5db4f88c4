// Scene and object names built from tile numbers.
#include "game/common/SceneNames.h"

#include <cmath>

namespace trayek {

std::string SceneNames::Terrain(long long tile) {
    return "Terrain " + std::to_string(tile);
}

std::string SceneNames::TerrainData(long long tile) {
    return Terrain(tile) + " Data";
}

double SceneNames::TileOf(double worldX) {
    // + 0.0 turns the -0 of ceil(-0.3) into 0, so the name never reads "Terrain -0".
    return std::ceil(worldX / static_cast<double>(kTileSize)) + 0.0;
}

}  // namespace trayek

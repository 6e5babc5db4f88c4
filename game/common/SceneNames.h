// Names of the scenes and of the scene objects that cross subsystems: the menu, the driving scene,
// the eight terrain tiles with their data objects, and the camera rig.
#pragma once
#include <string>

namespace trayek {

class SceneNames {
  public:
    static constexpr const char* Menu = "Menu";
    static constexpr const char* Play = "Play";
    /// The camera rig carrying the driving camera controller.
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr int kTileSize = 3000;  // world x covered by one terrain tile, metres

    /// "Terrain " + n, the scene of terrain tile n.
    static std::string Terrain(long long tile);
    /// "Terrain " + n + " Data", the tile's data object (teleport target, arrival points,
    /// viewpoints).
    static std::string TerrainData(long long tile);
    /// The tile that holds world x: ceil(x / 3000), computed in double precision.
    static double TileOf(double worldX);
};

}  // namespace trayek

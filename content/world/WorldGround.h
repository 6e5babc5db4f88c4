// The finished ground of the world: each tile's terrain from the terrain generator's noise, with
// the road's corridor, the towns, the junction arms, the railway's corridor and the river of the
// ferry shaped into it, and the paved places on top. Every builder that stands something on the
// ground asks here, so that nothing floats or sinks; the tiles' terrain files are written from the
// same grids.
#pragma once
#include <vector>

#include "content/world/RoadLayout.h"
#include "game/terrain/NoiseData.h"

namespace trayek::content {

/// The height of the finished ground at world (x, z): the top of a paved surface where there is
/// one (road, junction arm, terminal apron), else the terrain's surface. Builds the world's ground
/// on first use (a second or two, the tiles in parallel).
float HeightAt(float x, float z);

class WorldGround {
  public:
    static constexpr int kResolution = 1025;  // samples per tile side: cells of 2.93 m
    static constexpr float kBase = -40.0f;    // world height of a grid fraction of 0
    static constexpr float kHeight = 200.0f;  // world height range of the grid
    static constexpr float kUnder = 0.1f;     // the terrain lies this far below the paving
    static constexpr float kVerge = 30.0f;    // flat beyond the paved edge
    static constexpr float kBlend = 60.0f;    // from the flat ground back to the natural one
    static constexpr float kTownHalfWidth = 200.0f;
    static constexpr float kTownMargin = 400.0f;
    static constexpr float kRailHalfWidth = 15.0f;
    static constexpr float kRiverDepth = 6.0f;  // below the water's surface

    /// `workers` threads build the tiles (0: one per core).
    explicit WorldGround(const RoadLayout& layout, int workers = 0);
    static const WorldGround& Built();

    const RoadLayout& layout() const { return layout_; }
    /// The terrain's surface (the collider's triangles) at world (x, z).
    float TerrainAt(float x, float z) const;
    float HeightAt(float x, float z) const;
    /// Tile n's grid: fractions of kHeight above kBase, row-major (row = z), kResolution².
    const std::vector<float>& Fractions(int tile) const;
    /// World position of tile n's grid corner (column 0, row 0).
    eng::Vec3 Corner(int tile) const;
    float CellSize() const;
    /// The generator's two noise layers of tile n.
    static NoiseData GroundNoise(int tile);
    static NoiseData MountainNoise(int tile);
    /// The shaped world height at (x, z) for a natural height of `natural` there.
    float Shape(float x, float z, float natural) const;

  private:
    float TownWeight(float footX) const;
    void BuildTile(int tile);

    const RoadLayout& layout_;
    std::vector<std::vector<float>> tiles_;
};

}  // namespace trayek::content

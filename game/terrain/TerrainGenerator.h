// The authoring tool that builds a square landscape: heights from two layers of fractal noise
// (rolling ground, and mountains that only rise) and weights of four surface layers from height,
// slope and surface direction. StartCreation runs on a scene that has no terrain yet; the content
// builder calls the row-range fills below directly, one tile per thread.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Terrain.h"
#include "game/terrain/NoiseData.h"

namespace eng {
class Material;
class Mesh;
class Scene;
class Texture;
}  // namespace eng

namespace trayek {

class PerlinNoise;

class TerrainGenerator : public eng::Component {
  public:
    /// Height of the terrain box: heights are fractions of it.
    static constexpr float kTerrainHeight = 150.0f;
    /// Cells per side of the surface-layer weight map.
    static constexpr int kAlphamapResolution = 1024;
    /// Name of the created terrain object; a scene that has one is left alone.
    static constexpr const char* kTerrainName = "Terrain";

    // ---- authored ----
    int terrainSize = 3000;
    NoiseData ground;
    NoiseData mountain;
    std::vector<eng::TerrainLayer> terrainLayers;  // four expected
    std::shared_ptr<eng::Material> material;       // may be empty: the built-in terrain look
    int heightMapSize = 0;
    int alphaMapSize = 0;
    int baseMapRes = 0;
    int detailMapSize = 0;
    /// Grass and detail meshes for the terrain; emptied once handed over. The engine's terrain
    /// draws no detail layer yet, so nothing consumes them.
    std::vector<std::shared_ptr<eng::Mesh>> detailsPrototypesData;

    /// Builds the terrain object (renderer and collider on the same heights) under the parent
    /// of this object; does nothing when an object named "Terrain" exists.
    void StartCreation();

    // ---- the steps, callable without a scene ----
    /// The power of two closest to terrainSize / 2, plus 1 (3000 gives 1025); 0 below 2.
    static int HeightmapResolutionFor(int terrainSize);
    /// World distance between the noise samples (whole-number terrainSize / resolution).
    static float SampleStep(int terrainSize, int resolution);
    /// Heights (fractions of kTerrainHeight, in 0..1) of rows [rowBegin, rowEnd) of a
    /// resolution x resolution grid, written into `heights` (the whole grid, row-major).
    static void FillHeights(const PerlinNoise& groundNoise, const NoiseData& groundData,
                            const PerlinNoise& mountainNoise, const NoiseData& mountainData,
                            int terrainSize, int resolution, int rowBegin, int rowEnd,
                            float* heights);
    /// Layer weights (summing to 1) of rows [rowBegin, rowEnd) of the kAlphamapResolution map,
    /// from the heights in `data`, written into `weights` (the whole map, row-major).
    static void FillAlphaMaps(const eng::TerrainData& data, int rowBegin, int rowEnd,
                              eng::Vec4* weights);
    /// A terrain object at the origin of `scene` drawing `data` and colliding on the same grid.
    static eng::GameObject* CreateTerrainObject(std::shared_ptr<eng::TerrainData> data,
                                                eng::Scene* scene,
                                                std::shared_ptr<eng::Material> customMaterial);

    /// Adds an invisible trigger box to the terrain at its position + posOffset * size and of
    /// sizeOffset * size (per axis).
    static eng::GameObject* TerrainBoundary(eng::Terrain& ter, eng::Vec3 posOffset,
                                            eng::Vec3 sizeOffset);
    /// A greyscale picture of the heights: pixel (a, b) has the brightness height[a][b].
    static std::shared_ptr<eng::Texture> GetTerrainHeightmap(const eng::Terrain& ter);

    static void Register();
};

}  // namespace trayek

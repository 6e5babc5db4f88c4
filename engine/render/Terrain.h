// A heightmap terrain: a square grid of heights (fractions of size.y) with the object's position
// at its corner (x = column, z = row, as the physics heightfield), four surface layers blended by
// a splat map, drawn in chunks whose detail falls off with distance.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

struct TerrainLayer {
    std::shared_ptr<Texture> diffuse;  // null: plain tint
    Vec2 tileSize{15.0f, 15.0f};       // metres covered by one repeat of the texture
    Color tint{1.0f};
};

class TerrainData : public Asset {
  public:
    /// Samples per side (2^k + 1); heights are reset to 0.
    void SetHeightmapResolution(int resolution);
    int heightmapResolution() const { return resolution_; }
    Vec3 size{1000.0f, 600.0f, 1000.0f};  // extent along x, height scale, extent along z

    /// Heights as fractions of size.y, row-major (row = z), resolution² values.
    void SetHeights(std::vector<float> fractions);
    const std::vector<float>& heights() const { return heights_; }
    float GetHeightFraction(int column, int row) const;
    /// World height above the corner of sample (column, row).
    float GetHeight(int column, int row) const { return GetHeightFraction(column, row) * size.y; }
    /// World height at normalised (u, v) in 0..1 (u along x, v along z), bilinear.
    float GetInterpolatedHeight(float u, float v) const;
    Vec3 GetInterpolatedNormal(float u, float v) const;
    /// Slope at (u, v) in degrees (0 flat, 90 vertical).
    float GetSteepness(float u, float v) const;

    std::array<TerrainLayer, 4> layers;
    /// Layer weights per cell (x..w for layers 0..3), row-major, resolution² values.
    void SetAlphamaps(int resolution, std::vector<Vec4> weights);
    int alphamapResolution() const { return alphaResolution_; }
    const std::vector<Vec4>& alphamaps() const { return alphamaps_; }
    /// The weights as an RGBA texture (rebuilt when they change).
    std::shared_ptr<Texture> splatTexture();

    void MarkChanged() { ++revision_; }
    uint64_t revision() const { return revision_; }

  private:
    int resolution_ = 0;
    std::vector<float> heights_;
    int alphaResolution_ = 0;
    std::vector<Vec4> alphamaps_;
    std::shared_ptr<Texture> splat_;
    uint64_t splatRevision_ = 0;
    uint64_t revision_ = 1;
};

/// One chunk of terrain at the detail level chosen for a camera.
struct TerrainPatch {
    const Mesh* mesh = nullptr;
    Bounds bounds;  // world
    int lod = 0;
};

class Terrain : public Renderer {
  public:
    Terrain() : Renderer(RendererKind::Terrain) { castShadows = false; }

    std::shared_ptr<TerrainData> terrainData;
    /// Replaces the built-in splat material when set (its shader should be of the terrain kind).
    std::shared_ptr<Material> materialTemplate;
    /// Larger values lower the detail sooner (screen-space error in pixels).
    float pixelError = 5.0f;
    float basemapDistance = 2000.0f;

    /// Height of the ground under `world` above the terrain object's y; clamped to the edges.
    float SampleHeight(const Vec3& world) const;
    Bounds worldBounds() const override;
    /// The chunks for a camera at `eye`; `cull` rejects chunks outside its view.
    template <class Cull>
    void CollectPatches(const Vec3& eye, float lodBias, Cull&& cull,
                        std::vector<TerrainPatch>& out);
    /// The material chunks draw with (the template, or one built from the data's layers).
    Material* drawMaterial();
    /// Quads per chunk side at full detail.
    static constexpr int kChunkQuads = 64;
    int chunkCount() const { return chunksPerSide_ * chunksPerSide_; }
    /// Meshes built so far (chunks are built on first need, per level of detail).
    int builtMeshCount() const;

    static Terrain* activeTerrain();
    static void Register();

  private:
    struct Chunk {
        Bounds localBounds;
        std::array<std::shared_ptr<Mesh>, 5> lods;
    };
    void EnsureChunks();
    const Mesh& ChunkMesh(int index, int lod);
    int ChooseLod(const Chunk& c, const Vec3& eyeLocal, float lodBias) const;

    std::vector<Chunk> chunks_;
    int chunksPerSide_ = 0;
    uint64_t builtRevision_ = 0;
    const TerrainData* builtData_ = nullptr;
    std::shared_ptr<Material> material_;
    uint64_t materialRevision_ = 0;
};

template <class Cull>
void Terrain::CollectPatches(const Vec3& eye, float lodBias, Cull&& cull,
                             std::vector<TerrainPatch>& out) {
    EnsureChunks();
    if (chunks_.empty()) return;
    Mat4 world = transform().localToWorldMatrix();
    Vec3 eyeLocal = Vec3(glm::inverse(world) * Vec4(eye, 1.0f));
    for (size_t i = 0; i < chunks_.size(); ++i) {
        Bounds wb = chunks_[i].localBounds.Transformed(world);
        if (!cull(wb)) continue;
        int lod = ChooseLod(chunks_[i], eyeLocal, lodBias);
        out.push_back({&ChunkMesh(static_cast<int>(i), lod), wb, lod});
    }
}

}  // namespace eng

// The ground of a terrain tile kept beside its scene file: the heights (16 bits each), the surface
// layer weights (8 bits per layer), the layer tints and the tile's road meshes. A scene file holds
// numbers as text, which would make a tile several times larger and slow to read; this file is
// read whole in a few milliseconds when the tile wakes.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace trayek {

struct TileGroundMesh {
    std::string name;
    std::vector<eng::Vec3> vertices;
    std::vector<eng::Vec3> normals;                // one per vertex, or none
    std::vector<eng::Vec2> uv;                     // one per vertex, or none
    std::vector<std::vector<uint32_t>> subMeshes;  // three indices per triangle
};

struct TileGroundData {
    int resolution = 0;                 // height samples per side
    eng::Vec3 size{0.0f};               // extent along x, height scale, extent along z
    std::vector<uint16_t> heights;      // fractions of size.y times 65535, row-major (row = z)
    int alphaResolution = 0;            // weight cells per side
    std::vector<uint8_t> weights;       // four per cell, row-major
    std::array<eng::Color, 4> tints{};  // the four surface layers' colours
    std::vector<TileGroundMesh> meshes;

    /// Height fraction of sample (column, row) in 0..1.
    float Fraction(int column, int row) const {
        return static_cast<float>(heights[static_cast<size_t>(row) * resolution + column]) /
               65535.0f;
    }
    const TileGroundMesh* Mesh(const std::string& name) const;
};

class TileGroundFile {
  public:
    /// Larger than any tile the content writes (about 3 MB), small enough for a phone.
    static constexpr size_t kMaxBytes = size_t{32} << 20;
    static constexpr int kMaxResolution = 4097;
    static constexpr size_t kMaxMeshVertices = size_t{1} << 22;

    /// False with the reason when the file cannot be written.
    static bool Write(const std::string& path, const TileGroundData& data, std::string& error);
    /// The data, or nothing with one line saying what is wrong (without the file name).
    static std::optional<TileGroundData> Read(const std::string& path, std::string& error);
    static std::optional<TileGroundData> Parse(const std::string& bytes, std::string& error);
};

}  // namespace trayek

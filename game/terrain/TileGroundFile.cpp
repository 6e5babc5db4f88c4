// Layout: "TRYKGRND", a format number, the grid, the weights, the tints, then the meshes; every
// count is checked against the bytes left before anything is allocated, so a cut or damaged file
// is refused instead of read past its end.
#include "game/terrain/TileGroundFile.h"

#include <cstring>
#include <fstream>

#include "engine/core/OutsideFile.h"

namespace trayek {
namespace {

// Turns a tile's ground data into one binary string and back. Write gathers the fields in an Out
// buffer and saves it in one go; Read loads the file and gives it to Parse, which walks the bytes
// with an In cursor. Write and Parse have to name the same fields in the same order, since the
// file carries no field tags. Values are raw memory copies, so the byte order and the layout of
// the engine's vector and colour types are part of the format.
constexpr char kMagic[8] = {'T', 'R', 'Y', 'K', 'G', 'R', 'N', 'D'};
// Raise it when the field order or a stored type changes: Parse refuses every other number, so old
// files are then turned away instead of misread.
constexpr uint32_t kFormat = 1;

class Out {
  public:
    template <class T>
    void Put(const T& v) {
        const char* p = reinterpret_cast<const char*>(&v);
        bytes.append(p, sizeof(T));
    }
    // A 32-bit element count, then the elements; three uint16_t heights take 4 + 6 = 10 bytes.
    template <class T>
    void PutAll(const std::vector<T>& v) {
        Put(static_cast<uint32_t>(v.size()));
        if (!v.empty()) bytes.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
    }
    std::string bytes;
};

// Keeps at_ at or below the size of the bytes, so the subtractions below cannot wrap. It holds a
// reference, so the string must outlive it.
class In {
  public:
    In(const std::string& b, size_t start) : bytes_(b), at_(start) {}
    template <class T>
    bool Get(T& v) {
        if (bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    template <class T>
    bool GetAll(std::vector<T>& v, size_t limit) {
        uint32_t n = 0;
        // Dividing the bytes left by the element size avoids overflow in n * sizeof(T): with 10
        // bytes left and 4-byte elements, n may be 2 at most.
        if (!Get(n) || n > limit || (bytes_.size() - at_) / sizeof(T) < n) return false;
        v.resize(n);
        if (n) std::memcpy(v.data(), bytes_.data() + at_, n * sizeof(T));
        at_ += n * sizeof(T);
        return true;
    }
    bool GetText(std::string& s) {
        std::vector<char> chars;
        if (!GetAll(chars, 256)) return false;
        s.assign(chars.begin(), chars.end());
        return true;
    }
    bool done() const { return at_ == bytes_.size(); }

  private:
    const std::string& bytes_;
    size_t at_;
};

}  // namespace

const TileGroundMesh* TileGroundData::Mesh(const std::string& name) const {
    for (const TileGroundMesh& m : meshes)
        if (m.name == name) return &m;
    return nullptr;
}

bool TileGroundFile::Write(const std::string& path, const TileGroundData& d, std::string& error) {
    Out o;
    o.bytes.append(kMagic, sizeof(kMagic));
    o.Put(kFormat);
    o.Put(static_cast<int32_t>(d.resolution));
    o.Put(d.size);
    o.PutAll(d.heights);
    o.Put(static_cast<int32_t>(d.alphaResolution));
    o.PutAll(d.weights);
    for (const eng::Color& c : d.tints) o.Put(c);
    o.Put(static_cast<uint32_t>(d.meshes.size()));
    for (const TileGroundMesh& m : d.meshes) {
        o.PutAll(std::vector<char>(m.name.begin(), m.name.end()));
        o.PutAll(m.vertices);
        o.PutAll(m.normals);
        o.PutAll(m.uv);
        o.Put(static_cast<uint32_t>(m.subMeshes.size()));
        for (const auto& s : m.subMeshes) o.PutAll(s);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(o.bytes.data(), static_cast<std::streamsize>(o.bytes.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<TileGroundData> TileGroundFile::Read(const std::string& path, std::string& error) {
    std::string bytes;
    if (!eng::OutsideFile::Read(path, kMaxBytes, bytes, error)) return std::nullopt;
    return Parse(bytes, error);
}

// Returns nothing at the first field that fails, with the reason in error; half-read data never
// leaves the function.
std::optional<TileGroundData> TileGroundFile::Parse(const std::string& bytes, std::string& error) {
    if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        error = "not a tile ground file";
        return std::nullopt;
    }
    In in(bytes, sizeof(kMagic));
    TileGroundData d;
    uint32_t format = 0;
    int32_t resolution = 0, alpha = 0;
    if (!in.Get(format) || format != kFormat) {
        error = "tile ground format " + std::to_string(format) + " is not the one this game reads";
        return std::nullopt;
    }
    auto cut = [&](const char* what) {
        error = std::string("damaged or cut short at the ") + what;
        return std::nullopt;
    };
    if (!in.Get(resolution) || resolution < 2 || resolution > kMaxResolution || !in.Get(d.size))
        return cut("grid");
    d.resolution = resolution;
    const size_t cells = static_cast<size_t>(resolution) * static_cast<size_t>(resolution);
    // GetAll only caps the count, so the second test demands the exact number: a resolution of 3
    // needs 9 heights.
    if (!in.GetAll(d.heights, cells) || d.heights.size() != cells) return cut("heights");
    if (!in.Get(alpha) || alpha < 0 || alpha > kMaxResolution) return cut("weights");
    d.alphaResolution = alpha;
    // An alpha of 0 is valid and asks for an empty list, which TileGround::Apply takes as no
    // weight map.
    const size_t weights = static_cast<size_t>(alpha) * static_cast<size_t>(alpha) * 4;
    if (!in.GetAll(d.weights, weights) || d.weights.size() != weights) return cut("weights");
    for (eng::Color& c : d.tints)
        if (!in.Get(c)) return cut("tints");
    uint32_t meshes = 0;
    if (!in.Get(meshes) || meshes > 64) return cut("meshes");
    for (uint32_t i = 0; i < meshes; ++i) {
        TileGroundMesh m;
        uint32_t subs = 0;
        if (!in.GetText(m.name) || !in.GetAll(m.vertices, kMaxMeshVertices) ||
            !in.GetAll(m.normals, kMaxMeshVertices) || !in.GetAll(m.uv, kMaxMeshVertices) ||
            !in.Get(subs) || subs > 16)
            return cut("meshes");
        const size_t n = m.vertices.size();
        if ((!m.normals.empty() && m.normals.size() != n) || (!m.uv.empty() && m.uv.size() != n))
            return cut("meshes");
        m.subMeshes.resize(subs);
        for (auto& s : m.subMeshes) {
            if (!in.GetAll(s, kMaxMeshVertices * 6) || s.size() % 3 != 0) return cut("meshes");
            // Every index is checked here, so later code can use it on the vertices without a test
            // of its own; a mesh with no vertices can have no indices.
            for (uint32_t index : s)
                if (index >= n) return cut("meshes");
        }
        d.meshes.push_back(std::move(m));
    }
    // Left-over bytes mean the counts and the content disagree, so the file is refused as well.
    if (!in.done()) return cut("end");
    return d;
}

}  // namespace trayek

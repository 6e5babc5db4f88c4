// Triangle geometry made by code: positions, normals, uvs and colours, with one index list per
// sub-mesh (each sub-mesh draws with its own material slot). The renderer uploads it on change.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace eng {

class Mesh : public Asset {
  public:
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // empty: flat shading is not computed, call RecalculateNormals
    std::vector<Vec2> uv;
    std::vector<Color> colors;  // empty: white

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count) { subMeshes_.resize(static_cast<size_t>(std::max(count, 0))); }
    /// Indices of sub-mesh `index`, three per triangle, clockwise seen from the front.
    const std::vector<uint32_t>& GetTriangles(int index) const;
    void SetTriangles(std::vector<uint32_t> triangles, int subMesh = 0);
    /// Every sub-mesh's triangles, in order.
    std::vector<uint32_t> triangles() const;
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const;
    int triangleCount(int subMesh) const {
        return static_cast<int>(GetTriangles(subMesh).size() / 3);
    }

    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    /// Appends another mesh's geometry as new sub-meshes (or into sub-mesh `into` when >= 0).
    void Append(const Mesh& other, const Mat4& transform = Mat4(1.0f), int into = -1);
    void Clear();
    /// False (with a reason) when an index is out of range or an attribute has the wrong length.
    bool Validate(std::string* why = nullptr) const;

    /// Call after editing the arrays so that the renderer uploads them again.
    void MarkChanged() { ++revision_; }
    uint64_t revision() const { return revision_; }
    /// Meshes rewritten every frame (lines, particles) use a streaming buffer.
    bool dynamic = false;

    /// Owned by the renderer backend (GPU buffers); opaque to everyone else.
    std::shared_ptr<void> backendData;

  private:
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Bounds bounds_;
    uint64_t revision_ = 1;
};

}  // namespace eng

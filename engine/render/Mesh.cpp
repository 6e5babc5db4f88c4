// Mesh bookkeeping: normals, bounds, appending and validation.
#include "engine/render/Mesh.h"

#include <string>

namespace eng {

namespace {
// Maintains vertex arrays and per-sub-mesh index lists as code fills, joins and checks them.
// SetTriangles, RecalculateNormals, Append and Clear raise the revision that tells the renderer to
// upload again; RecalculateBounds does not, so code that edits the arrays directly must also call
// MarkChanged. Bounds are refreshed by Append and Clear but not by SetTriangles. This empty list
// lets GetTriangles return a reference for a bad index.
const std::vector<uint32_t> kNoTriangles;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int index) const {
    if (index < 0 || index >= subMeshCount()) return kNoTriangles;
    return subMeshes_[static_cast<size_t>(index)];
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles, int subMesh) {
    if (subMesh < 0) return;
    // An index past the end adds empty sub-meshes in between: setting 3 on a new mesh makes four.
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    MarkChanged();
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    return static_cast<int>(n / 3);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0));
    for (const auto& s : subMeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            // A triangle with an index out of range is skipped, as it would read past the
            // vertices.
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points outward.
            Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product is left unnormalized: its length is twice the area, so larger
            // triangles weigh more in the sum.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (Vec3& n : normals) {
        float len = glm::length(n);
        // Vertices without a triangle, or whose normals cancel out, point up instead of dividing
        // by zero.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    Bounds b;
    for (const Vec3& v : vertices) b.Encapsulate(v);
    if (vertices.empty()) b = Bounds{Vec3(0), Vec3(0)};
    bounds_ = b;
}

void Mesh::Append(const Mesh& other, const Mat4& transform, int into) {
    size_t base = vertices.size();
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 halves
    // a normal's x before it is normalized. The transform must be invertible.
    Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(transform)));
    // Keep every attribute array as long as the vertices once either mesh has it.
    bool n = !normals.empty() || !other.normals.empty();
    bool u = !uv.empty() || !other.uv.empty();
    bool c = !colors.empty() || !other.colors.empty();
    // Existing vertices that lacked an attribute get the same defaults as appended ones: up, zero
    // uv, white.
    if (n) normals.resize(base, Vec3(0, 1, 0));
    if (u) uv.resize(base, Vec2(0));
    if (c) colors.resize(base, Color(1));
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(Vec3(transform * Vec4(other.vertices[i], 1.0f)));
        if (n)
            normals.push_back(i < other.normals.size()
                                  ? glm::normalize(normalMatrix * other.normals[i])
                                  : Vec3(0, 1, 0));
        if (u) uv.push_back(i < other.uv.size() ? other.uv[i] : Vec2(0));
        if (c) colors.push_back(i < other.colors.size() ? other.colors[i] : Color(1));
    }
    // Worked out before the loop adds lists. A new mesh has one empty sub-mesh, and using it first
    // means appending two sub-meshes gives two, not three.
    bool firstFill = base == 0 && subMeshCount() == 1 && subMeshes_[0].empty();
    uint32_t first = static_cast<uint32_t>(base);
    for (int s = 0; s < other.subMeshCount(); ++s) {
        std::vector<uint32_t>* dst;
        if (into >= 0) {
            if (into >= subMeshCount()) SetSubMeshCount(into + 1);
            // Taken after any growth, since resizing the outer vector can move the lists.
            dst = &subMeshes_[static_cast<size_t>(into)];
        } else if (firstFill && s == 0) {
            dst = &subMeshes_[0];
        } else {
            subMeshes_.emplace_back();
            dst = &subMeshes_.back();
        }
        // Indices shift by the vertices already here: with 4 of them, index 2 becomes 6.
        for (uint32_t i : other.GetTriangles(s)) dst->push_back(first + i);
    }
    RecalculateBounds();
    MarkChanged();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    // Back to the one empty sub-mesh of a new mesh, which Append can fill again.
    subMeshes_.assign(1, {});
    bounds_ = Bounds{Vec3(0), Vec3(0)};
    MarkChanged();
}

bool Mesh::Validate(std::string* why) const {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    size_t n = vertices.size();
    // An empty attribute array is valid and means the mesh lacks it; a filled one must match the
    // vertices.
    if (!normals.empty() && normals.size() != n)
        return fail("normals do not match the vertex count");
    if (!uv.empty() && uv.size() != n) return fail("uvs do not match the vertex count");
    if (!colors.empty() && colors.size() != n) return fail("colours do not match the vertex count");
    for (int s = 0; s < subMeshCount(); ++s) {
        const auto& t = subMeshes_[static_cast<size_t>(s)];
        if (t.size() % 3 != 0)
            return fail("sub-mesh " + std::to_string(s) + " has a partial triangle");
        for (uint32_t i : t)
            if (i >= n)
                return fail("sub-mesh " + std::to_string(s) + " has index " + std::to_string(i) +
                            " out of range");
    }
    return true;
}

}  // namespace eng

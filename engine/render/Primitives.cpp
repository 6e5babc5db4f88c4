// Builders of the primitive meshes used by props, markers and tests.
#include "engine/render/Primitives.h"

#include <cmath>

namespace eng {

namespace {

// Builds each shape by appending vertices with a normal and a uv, then joining them by index into
// triangles that are clockwise seen from outside. Box, Plane and Quad list their corners in that
// order already, while Cylinder and Sphere compare each triangle with an outward direction and
// swap two corners if needed. Vertices are repeated wherever a normal or uv must differ at the
// same position. Every shape ends in Finish, which needs the vertices in place to compute the
// bounds.
uint32_t AddVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

/// One face of four vertices around `c`, facing `n`, with `u` the face's up.
void AddFace(Mesh& m, std::vector<uint32_t>& tris, const Vec3& c, const Vec3& n, const Vec3& u,
             float halfW, float halfH) {
    // For the face toward -z with up +y this gives +x. Swapping the operands would mirror the face
    // and turn its winding inside out.
    Vec3 r = glm::cross(n, u);  // the right of a viewer looking at the face (left-handed)
    uint32_t tl = AddVertex(m, c - r * halfW + u * halfH, n, {0, 1});
    uint32_t tr = AddVertex(m, c + r * halfW + u * halfH, n, {1, 1});
    uint32_t br = AddVertex(m, c + r * halfW - u * halfH, n, {1, 0});
    uint32_t bl = AddVertex(m, c - r * halfW - u * halfH, n, {0, 0});
    tris.insert(tris.end(), {tl, tr, br, tl, br, bl});
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->SetName(name);
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

}  // namespace

void Primitives::AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, const Vec3& outward,
                             int subMesh) {
    // With this winding the cross product points to the side from which a, b, c run clockwise, so
    // a negative dot product means the triangle faces away. A triangle of no area gives 0 and
    // keeps its order.
    Vec3 n = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    // The sub-mesh's whole index list is copied and set again for each triangle, so the cost grows
    // with its length; larger shapes are better gathered in a local list, as Sphere does.
    std::vector<uint32_t> tris = mesh.GetTriangles(subMesh);
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
    mesh.SetTriangles(std::move(tris), subMesh);
}

std::shared_ptr<Mesh> Primitives::Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    std::vector<uint32_t> t;
    // The half sizes follow each face's own right and up. A box of size (2, 4, 6) has h = (1, 2,
    // 3), so its +x face sits at x = 1, is 3 to each side along z and 2 up and down along y.
    AddFace(*m, t, {h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, h.z, h.y);
    AddFace(*m, t, {-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h.z, h.y);
    AddFace(*m, t, {0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, h.x, h.z);
    AddFace(*m, t, {0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, h.x, h.z);
    AddFace(*m, t, {0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.x, h.y);
    AddFace(*m, t, {0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, h.x, h.y);
    m->SetTriangles(std::move(t));
    return Finish(m, "Box");
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth, int sx, int sz) {
    auto m = std::make_shared<Mesh>();
    // At least one segment each way, since the counts are divisors below.
    sx = std::max(1, sx);
    sz = std::max(1, sz);
    // A grid of cells needs one more vertex than cells each way: 10 × 10 cells take 121 vertices.
    for (int j = 0; j <= sz; ++j)
        for (int i = 0; i <= sx; ++i) {
            float u = static_cast<float>(i) / sx, v = static_cast<float>(j) / sz;
            AddVertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    std::vector<uint32_t> t;
    // Must match the loop above, which stores row by row along x: with 10 segments, at(0, 1) is
    // 11.
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (sx + 1) + i); };
    for (int j = 0; j < sz; ++j)
        for (int i = 0; i < sx; ++i) {
            // Seen from above with +z at the top: top-left, top-right, bottom-right, bottom-left.
            uint32_t tl = at(i, j + 1), tr = at(i + 1, j + 1), br = at(i + 1, j), bl = at(i, j);
            t.insert(t.end(), {tl, tr, br, tl, br, bl});
        }
    m->SetTriangles(std::move(t));
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> t;
    AddFace(*m, t, Vec3(0), {0, 0, -1}, {0, 1, 0}, width * 0.5f, height * 0.5f);
    m->SetTriangles(std::move(t));
    return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    float hy = height * 0.5f;
    // Both sub-meshes are set up before AddTriangle addresses them by number.
    m->SetSubMeshCount(2);
    // The last column repeats the position of the first, because the seam needs u = 1 on one side
    // and u = 0 on the other. With 24 segments that makes 25 columns, or 50 side vertices.
    for (int k = 0; k <= segments; ++k) {
        float a = 2.0f * math::kPi * k / segments;
        Vec3 n(std::sin(a), 0, std::cos(a));
        float u = static_cast<float>(k) / segments;
        AddVertex(*m, n * radius + Vec3(0, hy, 0), n, {u, 1});
        AddVertex(*m, n * radius - Vec3(0, hy, 0), n, {u, 0});
    }
    for (int k = 0; k < segments; ++k) {
        // Top and bottom vertices alternate, so column k is at 2k and 2k + 1, and the next column
        // follows it directly.
        uint32_t t0 = 2 * k, b0 = 2 * k + 1, t1 = 2 * k + 2, b1 = 2 * k + 3;
        // The mean of the two column normals points out through the middle of the flat side. With
        // at least three segments they are never opposite, so the sum can be normalized.
        Vec3 out = glm::normalize(m->normals[t0] + m->normals[t1]);
        AddTriangle(*m, t0, t1, b1, out, 0);
        AddTriangle(*m, t0, b1, b0, out, 0);
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? hy : -hy;
        Vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
        // Caps have vertices of their own, as the rim vertices of the side carry normals that
        // point sideways.
        uint32_t centre = AddVertex(*m, {0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(m->vertices.size());
        for (int k = 0; k <= segments; ++k) {
            float a = 2.0f * math::kPi * k / segments;
            AddVertex(*m, {std::sin(a) * radius, y, std::cos(a) * radius}, n,
                      {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        // Both caps pass the same corner order; AddTriangle swaps it for the one where it would
        // face inward.
        for (int k = 0; k < segments; ++k) AddTriangle(*m, centre, first + k, first + k + 1, n, 1);
    }
    return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    // Two rings are the least that leave a row of vertices between the poles.
    rings = std::max(2, rings);
    for (int r = 0; r <= rings; ++r) {
        float polar = math::kPi * r / rings;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * math::kPi * s / segments;
            Vec3 n(std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a));
            AddVertex(*m, n * radius, n,
                      {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    std::vector<uint32_t> t;
    auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
        // The sphere is centred on the origin, so the sum of the corners points outward and needs
        // no division by three.
        Vec3 out = m->vertices[a] + m->vertices[b] + m->vertices[c];
        Vec3 n = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
        // At a pole a whole row shares one point, apart from rounding, so one triangle of each
        // quad there collapses. The limit scales with the squared radius because the cross product
        // is an area. With 24 segments and 16 rings, 48 of 768 triangles are dropped.
        if (glm::length(n) < 1e-6f * radius * radius)
            return;  // the degenerate triangles at the poles
        if (glm::dot(n, out) < 0) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            tri(at(r, s), at(r, s + 1), at(r + 1, s + 1));
            tri(at(r, s), at(r + 1, s + 1), at(r + 1, s));
        }
    m->SetTriangles(std::move(t));
    return Finish(m, "Sphere");
}

}  // namespace eng

// Shapes for every collider kind; terrain heights are copied in metres and the heightfield is
// offset because Bullet centres it on the middle of its height range.
#include "engine/physics/detail/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace eng {
namespace {

// Turns one collider's fields and its object's scale into a Bullet shape, a local offset and a
// volume, all stored in the caller's ColliderRecord. BuildColliderShape empties the record, then
// picks one builder by collider kind. Boxes, spheres and capsules repair bad sizes and carry on,
// while meshes and terrains reject bad data and return false. Mesh and terrain shapes point into
// buffers held by the record, so those buffers must outlive the shape and stay unresized while it
// exists.
constexpr float kMinExtent = 1e-3f;

// NaN, infinity, zero, negatives and anything under kMinExtent are logged and replaced, so callers
// can go on building. A value of 0.0005 also becomes 0.001.
float Positive(float v, const Collider& c, const char* what) {
    if (std::isfinite(v) && v >= kMinExtent) return v;
    Log::Error(fmt::format("{} on '{}': {} must be a positive number (got {}); using {}",
                           "Collider", c.gameObject().name(), what, v, kMinExtent));
    return kMinExtent;
}

// A bad size is logged but does not stop the build: the absolute value turns a size of -2 into a
// half extent of 1, and the clamp lifts a zero side to 0.001.
bool BuildBox(ColliderRecord& r, const BoxCollider& c, const Vec3& scale) {
    Vec3 half = glm::abs(c.size * scale) * 0.5f;
    if (!math::IsFinite(c.size) || c.size.x <= 0 || c.size.y <= 0 || c.size.z <= 0)
        Log::Error(fmt::format("BoxCollider on '{}': size ({}, {}, {}) must be positive",
                               c.gameObject().name(), c.size.x, c.size.y, c.size.z));
    half = glm::max(half, Vec3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(bt::ToBt(half));
    // Bullet keeps a collision margin inside the box; keep it small against the box size.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.2f));
    r.shape = std::move(box);
    // The centre takes the signed scale although the extents use its absolute value, so a mirrored
    // object mirrors the offset: centre x 1 at scale -2 lands at -2.
    r.shapeOffset = bt::Offset(math::IsFinite(c.center) ? c.center * scale : Vec3(0.0f));
    r.volume = 8.0f * half.x * half.y * half.z;
    return true;
}

bool BuildSphere(ColliderRecord& r, const SphereCollider& c, const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    // A Bullet sphere has one radius, so the largest axis scale wins: radius 0.5 at scale (1, 3,
    // 2) gives 1.5.
    float radius = Positive(c.radius, c, "radius") * std::max({s.x, s.y, s.z});
    // Clamped again because Positive checked the unscaled radius, and a zero scale would bring it
    // back to 0.
    radius = std::max(radius, kMinExtent);
    r.shape = std::make_unique<btSphereShape>(radius);
    r.shapeOffset = bt::Offset(math::IsFinite(c.center) ? c.center * scale : Vec3(0.0f));
    r.volume = 4.18879f * radius * radius * radius;
    return true;
}

bool BuildCapsule(ColliderRecord& r, const CapsuleCollider& c, const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    int axis = c.direction;
    if (axis < 0 || axis > 2) {
        Log::Error(
            fmt::format("CapsuleCollider on '{}': direction must be 0, 1 or 2 (got {}); using 1",
                        c.gameObject().name(), axis));
        axis = 1;
    }
    // The radius follows the larger of the two scales across the capsule's axis; the scale along
    // the axis affects the height alone.
    float radialScale = axis == 0   ? std::max(s.y, s.z)
                        : axis == 1 ? std::max(s.x, s.z)
                                    : std::max(s.x, s.y);
    float radius = std::max(Positive(c.radius, c, "radius") * radialScale, kMinExtent);
    float height = Positive(c.height, c, "height") * s[axis];
    // Bullet takes the length between the cap centres, while c.height includes both caps: height 2
    // with radius 0.5 leaves 1. A height below the diameter gives 0, which is a sphere.
    float cylinder = std::max(0.0f, height - 2.0f * radius);
    if (axis == 0)
        r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (axis == 1)
        r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    else
        r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    r.shapeOffset = bt::Offset(math::IsFinite(c.center) ? c.center * scale : Vec3(0.0f));
    // Cylinder plus the two half-sphere caps: pi r² (h + 4/3 r).
    r.volume = 3.14159f * radius * radius * (cylinder + 1.33333f * radius);
    return true;
}

bool BuildMesh(ColliderRecord& r, const MeshCollider& c, const Vec3& scale, bool convexOnly) {
    // A shared mesh replaces the collider's own arrays entirely, even when it is empty.
    const std::vector<Vec3>& verts = c.sharedMesh ? c.sharedMesh->vertices : c.vertices;
    const std::vector<uint32_t>& tris = c.sharedMesh ? c.sharedMesh->indices : c.indices;
    const std::string& name = c.gameObject().name();
    if (verts.empty()) {
        Log::Error(fmt::format("MeshCollider on '{}': the mesh has no vertices", name));
        return false;
    }
    for (const Vec3& v : verts)
        if (!math::IsFinite(v)) {
            Log::Error(fmt::format("MeshCollider on '{}': a vertex is not a finite number", name));
            return false;
        }
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& v : verts) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    // The volume is that of the scaled bounding box, not of the enclosed solid. The minimum extent
    // keeps a flat mesh above zero: a 10 x 10 plane counts as 0.1.
    Vec3 extent = glm::max(hi - lo, Vec3(kMinExtent));
    r.volume = extent.x * extent.y * extent.z;
    r.shapeOffset = btTransform::getIdentity();
    // The hull needs vertices alone, so this path returns before the index checks and ignores the
    // triangles.
    if (convexOnly || c.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false skips a bounds update per point, which makes the single recalcLocalAabb
        // afterwards necessary.
        for (const Vec3& v : verts) hull->addPoint(bt::ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        r.shape = std::move(hull);
        return true;
    }
    if (tris.empty() || tris.size() % 3 != 0) {
        Log::Error(
            fmt::format("MeshCollider on '{}': {} indices is not a whole number of triangles", name,
                        tris.size()));
        return false;
    }
    // Bullet reads vertices through these indices without a range check, so one bad index would
    // read past the buffer.
    for (uint32_t i : tris)
        if (i >= verts.size()) {
            Log::Error(fmt::format("MeshCollider on '{}': index {} is out of range ({} vertices)",
                                   name, i, verts.size()));
            return false;
        }
    // The scale is baked into the copied vertices, so the shape needs no local scaling. Vertex 2
    // fills elements 6 to 8.
    r.vertexData.resize(verts.size() * 3);
    for (size_t i = 0; i < verts.size(); ++i) {
        Vec3 v = verts[i] * scale;
        r.vertexData[i * 3] = v.x;
        r.vertexData[i * 3 + 1] = v.y;
        r.vertexData[i * 3 + 2] = v.z;
    }
    r.indexData.assign(tris.begin(), tris.end());
    // The array keeps raw pointers into vertexData and indexData rather than copies, so both are
    // filled first. Strides are in bytes from one triangle or vertex to the next.
    auto array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(r.indexData.size() / 3), r.indexData.data(),
        3 * static_cast<int>(sizeof(int)), static_cast<int>(verts.size()), r.vertexData.data(),
        3 * static_cast<int>(sizeof(btScalar)));
    // The constructor builds its tree from the array at once and keeps the pointer. Moving the
    // unique_ptr into r.mesh leaves the array at the same address.
    r.shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    r.mesh = std::move(array);
    return true;
}

bool BuildTerrain(ColliderRecord& r, const TerrainCollider& c, const Vec3& scale) {
    const std::string& name = c.gameObject().name();
    int nx = c.gridX(), nz = c.gridZ();
    const std::vector<float>& h = c.grid();
    Vec3 size = c.gridSize() * glm::abs(scale);
    if (nx < 2 || nz < 2) {
        Log::Error(fmt::format(
            "TerrainCollider on '{}': the grid needs at least 2 x 2 samples (got {} x {})", name,
            nx, nz));
        return false;
    }
    // Bullet reads nx * nz heights from a bare pointer, so the count must match exactly. Widening
    // before the multiplication avoids int overflow on large grids.
    if (h.size() != static_cast<size_t>(nx) * static_cast<size_t>(nz)) {
        Log::Error(fmt::format("TerrainCollider on '{}': {} heights for a {} x {} grid", name,
                               h.size(), nx, nz));
        return false;
    }
    // size.y may be zero, which gives a flat field; x and z must span a real area.
    if (!math::IsFinite(size) || size.x <= 0 || size.z <= 0) {
        Log::Error(fmt::format("TerrainCollider on '{}': size ({}, {}, {}) must be positive", name,
                               size.x, size.y, size.z));
        return false;
    }
    r.heightData.resize(h.size());
    float lo = 1e30f, hi = -1e30f;
    for (size_t i = 0; i < h.size(); ++i) {
        // A height that is not finite becomes 0 and still counts towards the range.
        float v = std::isfinite(h[i]) ? h[i] * size.y : 0.0f;
        r.heightData[i] = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (hi - lo < 1e-3f) hi = lo + 1e-3f;  // a flat field still needs a height range
    // nx samples span nx - 1 cells: 5 samples over 100 m are 25 m apart.
    float dx = size.x / static_cast<float>(nx - 1);
    float dz = size.z / static_cast<float>(nz - 1);
    auto field =
        std::make_unique<btHeightfieldTerrainShape>(nx, nz, r.heightData.data(), lo, hi, 1, false);
    // Bullet's grid cells are one unit wide, so the spacing goes in as scaling. Y stays 1 because
    // the heights were already multiplied by size.y.
    field->setLocalScaling(btVector3(dx, 1.0f, dz));
    field->buildAccelerator();
    r.shape = std::move(field);
    // The shape's origin is the middle of its box: move it so the grid's corner sits at the
    // object's origin and heights stay absolute.
    r.shapeOffset = bt::Offset(Vec3(size.x * 0.5f, (lo + hi) * 0.5f, size.z * 0.5f));
    // The height range counts as at least 1, so a flat 100 x 50 field gets 5000 rather than almost
    // nothing.
    r.volume = size.x * size.z * std::max(hi - lo, 1.0f);
    return true;
}

}  // namespace

bool BuildColliderShape(ColliderRecord& r, const Vec3& scale, bool convexOnly) {
    // The shape goes first because it points at the mesh array, which in turn points into the
    // buffers cleared below. On failure shapeOffset and volume may keep earlier values, so callers
    // should go by hasShape.
    r.shape.reset();
    r.mesh.reset();
    r.vertexData.clear();
    r.indexData.clear();
    r.heightData.clear();
    const Collider& c = *r.collider;
    bool ok = false;
    // Each cast relies on kind() matching the object's real class. An unlisted kind leaves ok
    // false and the record without a shape.
    switch (c.kind()) {
        case ColliderKind::Box:
            ok = BuildBox(r, static_cast<const BoxCollider&>(c), scale);
            break;
        case ColliderKind::Sphere:
            ok = BuildSphere(r, static_cast<const SphereCollider&>(c), scale);
            break;
        case ColliderKind::Capsule:
            ok = BuildCapsule(r, static_cast<const CapsuleCollider&>(c), scale);
            break;
        case ColliderKind::Mesh:
            ok = BuildMesh(r, static_cast<const MeshCollider&>(c), scale, convexOnly);
            break;
        case ColliderKind::Terrain:
            // A heightfield has no convex form to fall back on, unlike a mesh, so a moving body
            // gets an error instead.
            if (convexOnly) {
                Log::Error(
                    fmt::format("TerrainCollider on '{}': a terrain cannot move with a Rigidbody",
                                c.gameObject().name()));
                ok = false;
            } else {
                ok = BuildTerrain(r, static_cast<const TerrainCollider&>(c), scale);
            }
            break;
    }
    r.hasShape = ok && r.shape != nullptr;
    // The shape carries the record's address, so the record must not move in memory while the
    // shape is in use.
    if (r.shape) r.shape->setUserPointer(&r);
    return r.hasShape;
}

}  // namespace eng

// Collider registration with the world, shape keys, and what a collider knows of its placement.
#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace eng {
namespace {

// Ties colliders to the physics world and folds their shape settings into 64-bit keys. Enabling
// adds a collider to its world; disabling, destroying or destructing removes it if it holds a
// record. That record also answers where the collider is: once placed, its body and bounds come
// from the simulation, before that from the transform hierarchy. The setters for mesh and terrain
// data store everything first and call Refresh last.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
uint64_t MixPointer(uint64_t h, const void* p) {
    return Mix(h, reinterpret_cast<uintptr_t>(p));
}

}  // namespace

uint64_t HashShapeValues(std::initializer_list<float> values, uint64_t seed) {
    uint64_t h = seed;
    for (float v : values) {
        uint32_t bits;
        // Hashes the exact bits, so any change of value counts, and 0.0 and -0.0 differ too.
        std::memcpy(&bits, &v, sizeof bits);
        h = Mix(h, bits);
    }
    return h;
}

Collider::Collider(ColliderKind kind) : kind_(kind) {}

Collider::~Collider() {
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Remove(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Add(*this);
}

void Collider::OnDisable() {
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Remove(*this);
}

void Collider::OnDestroy() {
    OnDisable();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once placed, the record decides: a collider without a body returns null here and the parents
    // are not searched.
    if (record_ && record_->placed) return record_->body ? record_->body->rb : nullptr;
    // Not simulated yet: the body it will join.
    for (const GameObject* o = &gameObject(); o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::GetWorldBounds(Vec3& min, Vec3& max) const {
    const ColliderRecord* r = record_;
    btVector3 lo, hi;
    if (r && r->placed && r->object) {
        // A collider with its own collision object: Bullet's transform for that object already is
        // the shape's pose.
        r->object->getCollisionShape()->getAabb(r->object->getWorldTransform(), lo, hi);
    } else if (r && r->placed && r->body) {
        // Bullet places a body at its centre of mass, so the pose is shifted back by com before
        // relToBody leads on to this shape.
        btTransform bodyPose = r->body->body->getWorldTransform() * bt::Offset(-r->body->com);
        r->shape->getAabb(bodyPose * r->relToBody, lo, hi);
    } else {
        // Not placed yet: the bounds shrink to a single point at the transform's position.
        min = max = transform().position();
        return;
    }
    min = bt::ToVec(lo);
    max = bt::ToVec(hi);
}

uint64_t BoxCollider::ShapeKey() const {
    return HashShapeValues({center.x, center.y, center.z, size.x, size.y, size.z});
}

uint64_t SphereCollider::ShapeKey() const {
    return HashShapeValues({center.x, center.y, center.z, radius});
}

uint64_t CapsuleCollider::ShapeKey() const {
    return HashShapeValues(
        {center.x, center.y, center.z, radius, height, static_cast<float>(direction)});
}

uint64_t MeshCollider::ShapeKey() const {
    uint64_t h = HashShapeValues({static_cast<float>(vertices.size()),
                                  static_cast<float>(indices.size()), convex ? 1.0f : 0.0f});
    h = MixPointer(h, sharedMesh.get());
    // Buffer addresses and counts stand for the contents, which keeps the cost independent of mesh
    // size. Writing new values into the same buffer leaves these parts of the key unchanged.
    h = MixPointer(h, vertices.data());
    h = MixPointer(h, indices.data());
    if (sharedMesh) {
        // The shared mesh's version covers changes that keep its address and counts.
        h = Mix(h, sharedMesh->version());
        h = Mix(h, sharedMesh->vertices.size());
        h = Mix(h, sharedMesh->indices.size());
    }
    return h;
}

void MeshCollider::SetTriangles(std::vector<Vec3> verts, std::vector<uint32_t> tris) {
    vertices = std::move(verts);
    indices = std::move(tris);
    // Must come after both moves, so that vertices and indices belong together.
    Refresh();
}

uint64_t TerrainCollider::ShapeKey() const {
    uint64_t h = HashShapeValues({static_cast<float>(resolutionX), static_cast<float>(resolutionZ),
                                  size.x, size.y, size.z, static_cast<float>(heights.size())});
    h = MixPointer(h, heights.data());
    h = MixPointer(h, terrainData.get());
    if (terrainData) {
        const HeightfieldData& d = *terrainData;
        h = Mix(h, d.version());
        h = Mix(h, d.heights.size());
        // h is passed as the seed, so these values extend the key instead of starting a new one.
        h = HashShapeValues({static_cast<float>(d.resolutionX), static_cast<float>(d.resolutionZ),
                             d.size.x, d.size.y, d.size.z},
                            h);
    }
    return h;
}

void TerrainCollider::SetHeights(int resX, int resZ, std::vector<float> h, const Vec3& worldSize) {
    resolutionX = resX;
    resolutionZ = resZ;
    heights = std::move(h);
    size = worldSize;
    Refresh();
}

}  // namespace eng

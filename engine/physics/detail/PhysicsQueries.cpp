// Rays, sphere sweeps and overlap tests against the world, filtered by layer mask and triggers.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ExactRay.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace eng {
namespace {

// Rays longer than this are cut (float precision of the hit fraction); far hits are refined.
constexpr float kLongestRay = 100000.0f;
constexpr float kRefineBeyond = 500.0f;

// Used by the rays and the sphere sweep. OverlapSphere passes its mask on unchanged, so it can
// still find colliders on the layer removed here.
int RayMask(int layerMask) {
    return layerMask & ~(1 << LayerMask::kIgnoreRaycast);
}

/// Object-level filter shared by every query: triggers on request, statics by their layer.
bool Admit(const btBroadphaseProxy* proxy, int mask, bool hitTriggers) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* info = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
    // Objects without an ObjectInfo are not part of the query world; the temporary probe of
    // OverlapSphere is one of them.
    if (!info) return false;
    if (info->role == ObjectRole::Trigger && !hitTriggers) return false;
    if (info->role == ObjectRole::Body) return true;  // judged per collider on a hit
    // Shifts the layer's bit down to bit 0. A mask of 6 (binary 110) admits layers 1 and 2: 6 >> 2
    // is 1, while 6 >> 3 is 0.
    return ((static_cast<unsigned>(mask) >> info->layer) & 1u) != 0;
}

/// The collider behind a hit if it passes the mask (a body's colliders carry their own layers).
ColliderRecord* Judge(const PhysicsWorld& w, const btCollisionObject* o, int child, int mask) {
    // The object and child index together name one collider; child is -1 for an object that is not
    // a body.
    ColliderRecord* r = w.RecordOf(o, child);
    if (!r || !r->collider) return nullptr;
    // Admit lets bodies through without a layer test, so this is where the layer of a body's
    // collider is checked. For statics and triggers it repeats the test with the layer in the
    // record.
    if (((static_cast<unsigned>(mask) >> r->layer) & 1u) == 0) return nullptr;
    return r;
}

// For a compound, Bullet reports the child's index in the field it otherwise uses for triangles.
// ChildOf and TriangleOf split the two meanings by the object's role, so at most one of them
// returns the index for a given hit.
int ChildOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    const auto* oi = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info || !oi || oi->role != ObjectRole::Body) return -1;
    return info->m_triangleIndex;
}

int TriangleOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    const auto* oi = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info || !oi || oi->role == ObjectRole::Body) return -1;
    int shapeType = o->getCollisionShape()->getShapeType();
    // Other shapes have no triangles, so whatever index Bullet left in the field must not reach
    // the caller.
    if (shapeType != TRIANGLE_MESH_SHAPE_PROXYTYPE && shapeType != TERRAIN_SHAPE_PROXYTYPE)
        return -1;
    return info->m_triangleIndex;
}

// Collects ray hits from two sources. Boxes and spheres are worked out inside needsCollision,
// while other shapes come back from Bullet through addSingleResult, and both end in Record. In
// closest mode they share m_closestHitFraction, so a near hit from either source shortens the
// search for the other.
struct QueryRay : btCollisionWorld::RayResultCallback {
    QueryRay(const PhysicsWorld& w, const btVector3& rayFrom, const btVector3& rayTo, int layerMask,
             bool hitTriggers, bool everyHit)
        : world(w),
          from(rayFrom),
          to(rayTo),
          mask(layerMask),
          triggers(hitTriggers),
          all(everyHit) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Admit(proxy, mask, triggers)) return false;
        // Boxes and spheres are answered exactly here; Bullet tests the other shapes.
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Bullet declares this filter const, yet exact hits have to be stored while it runs.
        auto* self = const_cast<QueryRay*>(this);
        // ExactRay reports either for the whole object or not at all. A body that mixes a box with
        // a mesh therefore goes to Bullet complete, and none of its children is recorded by both
        // routes.
        bool handled = ExactRay(*o, from, to, [&](int child, float f, const btVector3& n) {
            if (ColliderRecord* rec = Judge(world, o, child, mask))
                self->Record(o, Hit{rec, f, n, -1});
        });
        return !handled;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        ColliderRecord* rec = Judge(world, o, ChildOf(o, r.m_localShapeInfo), mask);
        // Returning the fraction unchanged means a collider refused by the mask does not cut the
        // ray short, so colliders behind it can still be hit.
        if (!rec) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Record(o, Hit{rec, r.m_hitFraction, n, TriangleOf(o, r.m_localShapeInfo)});
        return m_closestHitFraction;
    }

    struct Hit {
        ColliderRecord* rec;
        float fraction;
        btVector3 normal;
        int triangle;
    };
    void Record(const btCollisionObject* o, const Hit& h);

    const PhysicsWorld& world;
    btVector3 from, to;
    int mask;
    bool triggers, all;
    // Holds at most one entry in closest mode, and at most one per collider when all hits are
    // wanted. The order is that of discovery, so RaycastAll sorts it afterwards.
    std::vector<Hit> hits;
};

// In all mode m_closestHitFraction is left alone, because lowering it would make Bullet skip
// colliders farther along. In closest mode it drops with each nearer hit: after hits at 0.6 and
// 0.4, one at 0.5 is ignored.
void QueryRay::Record(const btCollisionObject* o, const Hit& h) {
    if (all) {
        // Every collider along the whole ray counts, once, at its nearest hit.
        auto it =
            std::find_if(hits.begin(), hits.end(), [&](const Hit& x) { return x.rec == h.rec; });
        if (it == hits.end())
            hits.push_back(h);
        else if (h.fraction < it->fraction)
            *it = h;
        m_collisionObject = o;
        return;
    }
    if (h.fraction < m_closestHitFraction) {
        m_closestHitFraction = h.fraction;
        m_collisionObject = o;
        hits.assign(1, h);
    }
}

// Keeps the single nearest hit of a moving sphere. Unlike QueryRay it has no exact path, so boxes
// and spheres are swept by Bullet as well.
struct QuerySweep : btCollisionWorld::ConvexResultCallback {
    QuerySweep(const PhysicsWorld& w, int layerMask, bool hitTriggers)
        : world(w), mask(layerMask), triggers(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Admit(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // overlapping at the start
        ColliderRecord* rec = Judge(world, o, ChildOf(o, r.m_localShapeInfo), mask);
        // Bullet may report hits in any order, so a farther one must not replace the nearest found
        // so far.
        if (!rec || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = rec;
        // Despite the field's name, SphereCast hands this on as a world position without
        // converting it.
        point = r.m_hitPointLocal;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = TriangleOf(o, r.m_localShapeInfo);
        return m_closestHitFraction;
    }
    const PhysicsWorld& world;
    int mask;
    bool triggers;
    ColliderRecord* hit = nullptr;
    btVector3 point, normal;
    int triangle = -1;
};

// Gathers the colliders touching a probe object. Bullet calls addSingleResult once per contact
// point, so one collider can turn up several times.
struct QueryOverlap : btCollisionWorld::ContactResultCallback {
    QueryOverlap(const PhysicsWorld& w, const btCollisionObject* probeObject, int layerMask,
                 bool hitTriggers)
        : world(w), probe(probeObject), mask(layerMask), triggers(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Admit(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        // Bullet also reports points that are close but still apart; a positive distance means
        // there is a gap, which is no overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the probe as either side of the pair, so the other object and its child
        // index must be taken from the same, opposite side.
        bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* other =
            probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        const auto* info = static_cast<const ObjectInfo*>(other->getUserPointer());
        int child = info && info->role == ObjectRole::Body ? (probeIsA ? indexB : indexA) : -1;
        if (ColliderRecord* rec = Judge(world, other, child, mask))
            if (seen.insert(rec).second) found.push_back(rec->collider);
        return 0;
    }
    const PhysicsWorld& world;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    // Guards against repeats, while found keeps the order of discovery.
    std::unordered_set<const ColliderRecord*> seen;
    std::vector<Collider*> found;
};

RaycastHit MakeHit(ColliderRecord* rec, const Vec3& point, const btVector3& normal, float distance,
                   int tri) {
    RaycastHit h;
    h.point = point;
    // A zero normal is passed through as it is, since normalizing it would divide by zero.
    btVector3 n = normal.length2() > 0.0f ? normal.normalized() : normal;
    h.normal = bt::ToVec(n);
    h.distance = distance;
    h.collider = rec->collider;
    h.triangleIndex = tri;
    return h;
}

}  // namespace

// The points must differ, because the direction is divided by the segment's length. Distance is
// measured from `from`: a fraction of 0.25 on a segment of length 8 gives 2. Raycast uses this for
// the full ray and again for its short second ray.
bool PhysicsWorld::RayClosest(const btVector3& from, const btVector3& to, int layerMask,
                              bool hitTriggers, RaycastHit& hit) {
    QueryRay cb(*this, from, to, layerMask, hitTriggers, false);
    dynamics_->rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    const auto& h = cb.hits.front();
    float length = (to - from).length();
    Vec3 dir = bt::ToVec((to - from) / length);
    float distance = h.fraction * length;
    hit = MakeHit(h.rec, bt::ToVec(from) + dir * distance, h.normal, distance, h.triangle);
    return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, bool hitTriggers) {
    float len = glm::length(direction);
    // Writing the test as !(maxDistance > 0) also turns away NaN. An infinite distance passes and
    // is cut to kLongestRay below.
    if (!math::IsFinite(origin) || !math::IsFinite(direction) || len < 1e-12f ||
        !(maxDistance > 0.0f))
        return false;
    SyncStructure();
    Vec3 dir = direction / len;
    float reach = std::min(maxDistance, kLongestRay);
    int mask = RayMask(layerMask);
    if (!RayClosest(bt::ToBt(origin), bt::ToBt(origin + dir * reach), mask, hitTriggers, hit))
        return false;
    if (hit.distance > kRefineBeyond) {
        // The fraction of a long ray is coarse: cast a short one across the hit for the distance.
        float start = std::max(0.0f, hit.distance - 2.0f);
        // For a hit at 800 the second ray runs from 798 to 802. The window stays inside the
        // original ray, so it cannot find something beyond the caller's reach.
        float end = std::min(reach, hit.distance + 2.0f);
        RaycastHit near;
        if (RayClosest(bt::ToBt(origin + dir * start), bt::ToBt(origin + dir * end), mask,
                       hitTriggers, near)) {
            // The short ray measured from its own start: 2.003 becomes 798 + 2.003 = 800.003. The
            // point is then recomputed from the origin to agree with it. If the short ray misses,
            // the first result stands.
            near.distance += start;
            near.point = origin + dir * near.distance;
            hit = near;
        }
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, int layerMask,
                                                 bool hitTriggers) {
    std::vector<RaycastHit> out;
    float len = glm::length(direction);
    if (!math::IsFinite(origin) || !math::IsFinite(direction) || len < 1e-12f ||
        !(maxDistance > 0.0f))
        return out;
    SyncStructure();
    Vec3 dir = direction / len;
    float reach = std::min(maxDistance, kLongestRay);
    btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * reach);
    QueryRay cb(*this, from, to, RayMask(layerMask), hitTriggers, true);
    dynamics_->rayTest(from, to, cb);
    // Callers get the hits nearest first. The order of two hits at the same fraction is not fixed,
    // as std::sort is not stable.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& h : cb.hits) {
        float d = h.fraction * reach;
        out.push_back(MakeHit(h.rec, origin + dir * d, h.normal, d, h.triangle));
    }
    return out;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    float len = glm::length(direction);
    if (!math::IsFinite(origin) || !math::IsFinite(direction) || len < 1e-12f ||
        !(maxDistance > 0.0f) || !(radius > 0.0f))
        return false;
    SyncStructure();
    Vec3 dir = direction / len;
    float reach = std::min(maxDistance, kLongestRay);
    btSphereShape sphere(radius);
    btTransform from = bt::Offset(origin), to = bt::Offset(origin + dir * reach);
    QuerySweep cb(*this, RayMask(layerMask), hitTriggers);
    dynamics_->convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.hit) return false;
    // This is how far the sphere's centre travels, not the distance to the contact point. A sphere
    // of radius 0.5 heading straight at a wall 10 away reports about 9.5, with its point on the
    // wall.
    float d = cb.m_closestHitFraction * reach;
    hit = MakeHit(cb.hit, bt::ToVec(cb.point), cb.normal, d, cb.triangle);
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   bool hitTriggers) {
    if (!math::IsFinite(center) || !(radius > 0.0f)) return {};
    SyncStructure();
    btSphereShape sphere(radius);
    // The probe is never added to the world, so it can live on the stack and needs no removal.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(bt::Offset(center));
    QueryOverlap cb(*this, &probe, layerMask, hitTriggers);
    dynamics_->contactTest(&probe, cb);
    return cb.found;
}

}  // namespace eng

// The physics world: Bullet's objects, registration of components, settings and lookups.
#include "engine/physics/detail/PhysicsWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PoseHelpers.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/WheelSolver.h"

namespace eng {
namespace {

// Ties enabled colliders, bodies and wheels to Bullet objects through records that the world owns,
// while each component keeps only a raw pointer to its own. Adding a component makes the record
// and queues work; SyncStructure later places colliders, hands wheels to their bodies and rebuilds
// bodies whose shape changed. Each Bullet object's user pointer leads to an ObjectInfo, which the
// pair filter and the lookups read to get back from Bullet to the records. Settings that change
// which pairs are allowed must also refresh the broadphase, because pairs are judged only when
// they form.
const ObjectInfo* InfoOf(const btBroadphaseProxy* p) {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

bool IsMoving(const ObjectInfo& i) {
    return i.role != ObjectRole::Static;
}

/// Broadphase pair filter: the layer matrix, no static-static pairs, nothing within one body.
class LayerFilter : public btOverlapFilterCallback {
  public:
    explicit LayerFilter(const PhysicsWorld& w) : world_(w) {}
    // Runs when two boxes begin to overlap, not on every step, so a later change to anything read
    // here needs RefreshFiltering to take effect.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectInfo* a = InfoOf(p0);
        const ObjectInfo* b = InfoOf(p1);
        if (!a || !b) return false;
        if (!IsMoving(*a) && !IsMoving(*b)) return false;
        // A trigger's info also names the body it moves with, so this drops a body's own triggers
        // against its solids; two static colliders both hold null, hence the first test.
        if (a->body && a->body == b->body) return false;
        bool triggerA = a->role == ObjectRole::Trigger, triggerB = b->role == ObjectRole::Trigger;
        // Solid kinematic bodies neither collide with statics nor with one another.
        auto kinematicSolid = [](const ObjectInfo& i) {
            return i.role == ObjectRole::Body && i.body->isKinematic;
        };
        // Pairs with a trigger skip this test, so a kinematic body can still be noticed by a
        // trigger.
        if (!triggerA && !triggerB) {
            bool aFixed = a->role == ObjectRole::Static || kinematicSolid(*a);
            bool bFixed = b->role == ObjectRole::Static || kinematicSolid(*b);
            if (aFixed && bFixed) return false;
        }
        if ((a->role == ObjectRole::Body && !a->body->detectCollisions) ||
            (b->role == ObjectRole::Body && !b->body->detectCollisions))
            return false;
        if (!world_.LayersCollide(a->layer, b->layer)) return false;
        auto* oa = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Honours the per-object ignore lists that IgnoreCollision fills; both sides are asked.
        return oa->checkCollideWith(ob) && ob->checkCollideWith(oa);
    }

  private:
    const PhysicsWorld& world_;
};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get());
    filter_ = std::make_unique<LayerFilter>(*this);
    // The pair cache keeps a raw pointer, so filter_ has to live as long as pairs can form.
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(bt::ToBt(gravity_));
    // The last argument asks for the call before each internal tick instead of after it.
    dynamics_->setInternalTickCallback(&PhysicsWorld::PreTick, this, true);
    // Bullet then refreshes the boxes of active objects only; a sleeping or static object that is
    // moved needs its box updated explicitly.
    dynamics_->setForceUpdateAllAabbs(false);
    emptyShape_ = std::make_unique<btEmptyShape>();
    // All bits set: every layer starts out colliding with every other and with itself.
    collide_.fill(0xFFFFFFFFu);
    contacts_ = std::make_unique<ContactTracker>(*this);
    wheels_ = std::make_unique<WheelSolver>(*this);
}

PhysicsWorld::~PhysicsWorld() {
    // Objects leave the Bullet world before their records free them. Clearing record_ makes a
    // component's later Remove return at once instead of following a dead pointer.
    for (auto& c : colliders_) {
        if (c->object) dynamics_->removeCollisionObject(c->object.get());
        if (c->collider) c->collider->record_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
        if (b->rb) b->rb->record_ = nullptr;
    }
    for (auto& w : wheelRecords_)
        if (w->wheel) w->wheel->record_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Of(const Component& c) {
    auto* system = c.gameObject().engine().GetSystem<PhysicsSystem>();
    return system ? &system->world() : nullptr;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Collider& c) {
    if (c.record_) return;
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &c;
    // Colliders, bodies and wheels draw from one counter that starts at 1, so a serial names one
    // record across all three kinds.
    r->serial = nextSerial_++;
    // The record sits on the heap behind a unique_ptr, so this address and the other raw pointers
    // stay valid when colliders_ grows.
    r->info.collider = r.get();
    c.record_ = r.get();
    colliderBySerial_[r->serial] = r.get();
    pendingColliders_.push_back(r.get());
    colliders_.push_back(std::move(r));
    structureDirty_ = true;
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    c.record_ = nullptr;
    colliderBySerial_.erase(r->serial);
    std::erase(pendingColliders_, r);
    // Read before unplacing, while the record still names its owner; null for a static collider.
    GameObject* bodyObject = r->body ? &r->body->rb->gameObject() : nullptr;
    UnplaceCollider(*r);
    auto it = std::find_if(colliders_.begin(), colliders_.end(),
                           [&](const auto& p) { return p.get() == r; });
    // Moved out first, so the record outlives its slot in the vector and its serial can still be
    // reported below. By then FindCollider no longer finds it.
    std::unique_ptr<ColliderRecord> keep = std::move(*it);
    colliders_.erase(it);
    // Exits go out at once, while the collider (and its object) still exist.
    contacts_->OnRemoved(keep->serial, c, bodyObject);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.record_) return;
    auto b = std::make_unique<BodyRecord>();
    b->rb = &rb;
    b->serial = nextSerial_++;
    b->info.role = ObjectRole::Body;
    b->info.body = b.get();
    b->layer = rb.gameObject().layer();
    b->info.layer = b->layer;
    b->isKinematic = rb.isKinematic;
    // Bullet treats a mass of 0 as a static body, so the mass is kept at 1e-4 or more. The empty
    // shape stands in until SyncStructure builds the real one, as new records start with
    // shapeDirty set.
    btRigidBody::btRigidBodyConstructionInfo ci(std::max(rb.mass, 1e-4f), nullptr,
                                                emptyShape_.get());
    b->body = std::make_unique<btRigidBody>(ci);
    b->body->setUserPointer(&b->info);
    // Keeps Bullet from writing the world's gravity into the body, so useGravity can be decided
    // per body; SetGravity therefore has to update bodies itself.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->body->setDamping(0.0f, 0.0f);
    b->body->setCenterOfMassTransform(ObjectPose(rb.transform()));
    b->body->setLinearVelocity(bt::ToBt(rb.pendingVelocity_));
    b->body->setAngularVelocity(bt::ToBt(rb.pendingAngularVelocity_));
    b->writtenVersion = rb.transform().version();
    rb.record_ = b.get();
    BodyRecord* raw = b.get();
    bodies_.push_back(std::move(b));
    ApplySettings(*raw);
    // Must follow the setting of record_, which is what FindOwner looks for. Placed colliders
    // below that were static, or belonged to a body higher up, are queued to move to this one.
    ReresolveBelow(rb.gameObject());
    structureDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    // Switched on again (a pooled car reused), the body starts at rest.
    rb.pendingVelocity_ = Vec3(0.0f);
    rb.pendingAngularVelocity_ = Vec3(0.0f);
    rb.record_ = nullptr;
    // Colliders and wheels outlive the body. They are gathered here, cut loose and queued again,
    // and the next SyncStructure looks for another owner; this body cannot be found again because
    // its record_ is already null.
    std::vector<ColliderRecord*> homed = b->solids;
    homed.insert(homed.end(), b->triggers.begin(), b->triggers.end());
    b->solids.clear();
    b->triggers.clear();
    if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
    b->inWorld = false;
    for (ColliderRecord* r : homed) {
        // Only triggers have an object of their own here; solids were children of the body's
        // compound.
        if (r->object) dynamics_->removeCollisionObject(r->object.get());
        r->object.reset();
        r->body = nullptr;
        r->placed = false;
        r->childIndex = -1;
        pendingColliders_.push_back(r);
    }
    for (WheelRecord* w : b->wheels) {
        w->body = nullptr;
        pendingWheels_.push_back(w);
    }
    auto it =
        std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == b; });
    bodies_.erase(it);
    structureDirty_ = true;
}

void PhysicsWorld::Add(WheelCollider& w) {
    if (w.record_) return;
    auto r = std::make_unique<WheelRecord>();
    r->wheel = &w;
    r->serial = nextSerial_++;
    w.record_ = r.get();
    pendingWheels_.push_back(r.get());
    wheelRecords_.push_back(std::move(r));
    structureDirty_ = true;
}

void PhysicsWorld::Remove(WheelCollider& w) {
    WheelRecord* r = w.record_;
    if (!r) return;
    w.record_ = nullptr;
    // A wheel is listed by its body or waits in pendingWheels_, so both places are cleared before
    // the record is freed.
    if (r->body) std::erase(r->body->wheels, r);
    std::erase(pendingWheels_, r);
    std::erase_if(wheelRecords_, [&](const auto& p) { return p.get() == r; });
}

// Add returns early for a component that already has a record, so running this over a partly
// registered scene makes no duplicates.
void PhysicsWorld::Adopt() {
    // Bodies first, so that colliders find their owners when they are placed.
    for (const auto& o : engine_.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (auto* rb : o->GetComponents<Rigidbody>())
            if (rb->enabledRuntime()) Add(*rb);
    }
    for (const auto& o : engine_.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (auto* c : o->GetComponents<Collider>())
            if (c->enabledRuntime()) Add(*c);
        for (auto* w : o->GetComponents<WheelCollider>())
            if (w->enabledRuntime()) Add(*w);
    }
}

// Returns the nearest registered body, starting at the object itself. A Rigidbody without a
// record, such as a disabled one, is passed over and the search goes on to the parent.
BodyRecord* PhysicsWorld::FindOwner(const GameObject& object) const {
    for (const GameObject* o = &object; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->record_) return rb->record_;
    }
    return nullptr;
}

void PhysicsWorld::ReresolveBelow(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        ColliderRecord* r = c->record_;
        // An unplaced collider is still waiting in the queue and will look up its owner when it is
        // placed.
        if (!r || !r->placed) continue;
        if (FindOwner(c->gameObject()) == r->body) continue;
        UnplaceCollider(*r);
        pendingColliders_.push_back(r);
    }
    for (WheelCollider* w : root.GetComponentsInChildren<WheelCollider>(true)) {
        WheelRecord* r = w->record_;
        if (!r || FindOwner(w->gameObject()) == r->body) continue;
        if (r->body) std::erase(r->body->wheels, r);
        r->body = nullptr;
        // A wheel without a body may already be waiting, and a second entry would be carried along
        // in the queue.
        if (std::find(pendingWheels_.begin(), pendingWheels_.end(), r) == pendingWheels_.end())
            pendingWheels_.push_back(r);
    }
    structureDirty_ = true;
}

void PhysicsWorld::SyncStructure() {
    if (!structureDirty_) return;
    // Cleared before the work, so a change flagged while placing is picked up by the next call.
    structureDirty_ = false;
    std::vector<ColliderRecord*> list;
    // Works on a swapped-out list, so anything queued during the loop cannot upset the iteration.
    // The placed check below skips a record that was queued twice.
    list.swap(pendingColliders_);
    for (ColliderRecord* r : list)
        if (r->collider && r->collider->record_ == r && !r->placed) PlaceCollider(*r);
    std::vector<WheelRecord*> wheels;
    wheels.swap(pendingWheels_);
    for (WheelRecord* w : wheels) {
        if (w->body) continue;
        w->body = FindOwner(w->wheel->gameObject());
        if (w->body) {
            w->body->wheels.push_back(w);
        } else {
            // Waits for a body: a Rigidbody added later above it adopts the wheel.
            pendingWheels_.push_back(w);
        }
    }
    // Comes last, so a body that gained several colliders is rebuilt once with all of them.
    for (auto& b : bodies_)
        if (b->shapeDirty) RebuildBody(*b);
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    dynamics_->setGravity(bt::ToBt(g));
    for (auto& b : bodies_) {
        // The world call above skips bodies flagged BT_DISABLE_WORLD_GRAVITY, so those using
        // gravity get the new value here.
        if (b->useGravity) b->body->setGravity(bt::ToBt(g));
        // A sleeping body would otherwise hang where it is under the new gravity.
        b->body->activate(true);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Layers outside 0..31 have no bit in the matrix and count as colliding; shifting by them
    // would be undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (collide_[a] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error(
            fmt::format("IgnoreLayerCollision: layers must lie in 0..31 (got {} and {})", a, b));
        return;
    }
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        // Both halves are written to keep the matrix symmetric, since the filter asks in one order
        // only. For layers 3 and 5, collide_[3] gains bit 5 (32) and collide_[5] gains bit 3 (8).
        collide_[a] |= 1u << b;
        collide_[b] |= 1u << a;
    } else {
        collide_[a] &= ~(1u << b);
        collide_[b] &= ~(1u << a);
    }
    // Existing pairs were admitted under the old matrix: let the broadphase judge them again.
    btCollisionObjectArray& all = dynamics_->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const auto* info = static_cast<const ObjectInfo*>(all[i]->getUserPointer());
        if (info && (info->layer == a || info->layer == b)) RefreshFiltering(all[i]);
    }
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    // Colliders enabled since the last step have no Bullet object until they are placed.
    SyncStructure();
    auto objectOf = [](Collider* c) -> btCollisionObject* {
        ColliderRecord* r = c->record_;
        if (!r || !r->placed) return nullptr;
        if (r->object) return r->object.get();
        // A body's solid collider has no object of its own, so its rigid body stands in and the
        // setting covers that whole body.
        return r->body ? r->body->body.get() : nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (!oa || !ob) {
        Log::Warning("IgnoreCollision: both colliders must be enabled on active objects");
        return;
    }
    oa->setIgnoreCollisionCheck(ob, ignore);
    ob->setIgnoreCollisionCheck(oa, ignore);
    // Refreshing one side is enough, because the pair in question includes it.
    RefreshFiltering(oa);
}

// Recreates the object's broadphase proxy, which drops its pairs and sends them through
// LayerFilter again. Objects outside the world have no handle and are left alone.
void PhysicsWorld::RefreshFiltering(btCollisionObject* object) {
    if (!object->getBroadphaseHandle()) return;
    dynamics_->refreshBroadphaseProxy(object);
    object->activate();
}

void PhysicsWorld::WakeAround(const btVector3& min, const btVector3& max) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const auto* info = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
            if (info && info->role == ObjectRole::Body) o->activate();
            return true;
        }
    } waker;
    // The margin also reaches bodies resting just beside the box: 0..1 is tested as -0.05..1.05.
    btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(min - pad, max + pad, waker);
}

// ---------------------------------------------------------------- lookups

ColliderRecord* PhysicsWorld::RecordOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) return nullptr;
    if (info->role == ObjectRole::Body) {
        const auto& solids = info->body->solids;
        if (childIndex < 0 || childIndex >= static_cast<int>(solids.size())) {
            return solids.size() == 1 ? solids.front() : nullptr;
        }
        return solids[childIndex];
    }
    return info->collider;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    ColliderRecord* r = RecordOf(object, childIndex);
    return r ? r->collider : nullptr;
}

ColliderRecord* PhysicsWorld::FindCollider(uint32_t serial) const {
    auto it = colliderBySerial_.find(serial);
    return it == colliderBySerial_.end() ? nullptr : it->second;
}

}  // namespace eng

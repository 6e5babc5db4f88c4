// Registration, the transform <-> Bullet sync and the step of the physics world.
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
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/WheelSolver.h"

namespace eng {
namespace {

const ObjectInfo* InfoOf(const btBroadphaseProxy* p) {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

bool IsMoving(const ObjectInfo& i) { return i.role != ObjectRole::Static; }

/// Broadphase pair filter: the layer matrix, no static-static pairs, nothing within one body.
class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectInfo* a = InfoOf(p0);
        const ObjectInfo* b = InfoOf(p1);
        if (!a || !b) return false;
        if (!IsMoving(*a) && !IsMoving(*b)) return false;
        if (a->body && a->body == b->body) return false;
        bool triggerA = a->role == ObjectRole::Trigger, triggerB = b->role == ObjectRole::Trigger;
        // Solid kinematic bodies neither collide with statics nor with one another.
        auto kinematicSolid = [](const ObjectInfo& i) {
            return i.role == ObjectRole::Body && i.body->isKinematic;
        };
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
        return oa->checkCollideWith(ob) && ob->checkCollideWith(oa);
    }

private:
    const PhysicsWorld& world_;
};

btTransform ObjectPose(const Transform& t) { return bt::Pose(t.position(), t.rotation()); }

Vec3 SafeScale(const Transform& t) {
    Vec3 s = t.lossyScale();
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(s[i]) || std::fabs(s[i]) < 1e-6f) s[i] = 1e-6f;
    return s;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get());
    filter_ = std::make_unique<LayerFilter>(*this);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(bt::ToBt(gravity_));
    dynamics_->setInternalTickCallback(&PhysicsWorld::PreTick, this, true);
    dynamics_->setForceUpdateAllAabbs(false);
    emptyShape_ = std::make_unique<btEmptyShape>();
    collide_.fill(0xFFFFFFFFu);
    contacts_ = std::make_unique<ContactTracker>(*this);
    wheels_ = std::make_unique<WheelSolver>(*this);
}

PhysicsWorld::~PhysicsWorld() {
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
    r->serial = nextSerial_++;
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
    GameObject* bodyObject = r->body ? &r->body->rb->gameObject() : nullptr;
    UnplaceCollider(*r);
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& p) { return p.get() == r; });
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
    btRigidBody::btRigidBodyConstructionInfo ci(std::max(rb.mass, 1e-4f), nullptr, emptyShape_.get());
    b->body = std::make_unique<btRigidBody>(ci);
    b->body->setUserPointer(&b->info);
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
    std::vector<ColliderRecord*> homed = b->solids;
    homed.insert(homed.end(), b->triggers.begin(), b->triggers.end());
    b->solids.clear();
    b->triggers.clear();
    if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
    b->inWorld = false;
    for (ColliderRecord* r : homed) {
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
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == b; });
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
    if (r->body) std::erase(r->body->wheels, r);
    std::erase(pendingWheels_, r);
    std::erase_if(wheelRecords_, [&](const auto& p) { return p.get() == r; });
}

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
        if (std::find(pendingWheels_.begin(), pendingWheels_.end(), r) == pendingWheels_.end())
            pendingWheels_.push_back(r);
    }
    structureDirty_ = true;
}

void PhysicsWorld::SyncStructure() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    std::vector<ColliderRecord*> list;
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
    for (auto& b : bodies_)
        if (b->shapeDirty) RebuildBody(*b);
}

void PhysicsWorld::PlaceCollider(ColliderRecord& r) {
    Collider& c = *r.collider;
    const Transform& t = c.transform();
    r.body = FindOwner(c.gameObject());
    r.trigger = c.isTrigger;
    r.layer = c.gameObject().layer();
    r.info.layer = r.layer;
    r.scale = SafeScale(t);
    r.shapeKey = c.ShapeKey();
    r.shapeVersion = c.shapeVersion();
    r.seenVersion = t.version();
    bool moving = r.body && !r.trigger;
    if (!BuildColliderShape(r, r.scale, moving)) {
        r.body = nullptr;
        return;  // reported; tried again when the collider's data changes
    }
    if (r.body) {
        btTransform bodyPose = ObjectPose(r.body->rb->transform());
        r.relToBody = bodyPose.inverse() * ObjectPose(t) * r.shapeOffset;
    }
    if (r.trigger || !r.body) {
        r.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *r.object;
        o.setCollisionShape(r.shape.get());
        o.setUserPointer(&r.info);
        o.setFriction(c.friction);
        o.setRestitution(c.bounciness);
        int flags = 0;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (r.body) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            r.info.role = ObjectRole::Trigger;
            r.info.body = r.body;
            o.setWorldTransform(ObjectPose(r.body->rb->transform()) * r.relToBody);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            r.info.role = r.trigger ? ObjectRole::Trigger : ObjectRole::Static;
            r.info.body = nullptr;
            o.setWorldTransform(ObjectPose(t) * r.shapeOffset);
        }
        o.setCollisionFlags(flags);
        dynamics_->addCollisionObject(&o);
        // Statics sleep so that their boxes are only updated when they move; a trigger on a body
        // stays awake so that its pairs are always tested.
        o.forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (r.body) r.body->triggers.push_back(&r);
        if (!r.body) {
            btVector3 lo, hi;
            o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
            WakeAround(lo, hi);
        }
    } else {
        r.info.role = ObjectRole::Body;
        r.info.body = r.body;
        r.body->solids.push_back(&r);
        r.body->shapeDirty = true;
        structureDirty_ = true;
    }
    r.placed = true;
}

void PhysicsWorld::UnplaceCollider(ColliderRecord& r) {
    if (r.object) {
        btVector3 lo, hi;
        r.object->getCollisionShape()->getAabb(r.object->getWorldTransform(), lo, hi);
        dynamics_->removeCollisionObject(r.object.get());
        r.object.reset();
        if (!r.body) WakeAround(lo, hi);
    }
    if (BodyRecord* b = r.body) {
        std::erase(b->triggers, &r);
        auto before = b->solids.size();
        std::erase(b->solids, &r);
        // The compound still points at this shape: rebuild it before the shape can go.
        if (b->solids.size() != before) RebuildBody(*b);
    }
    r.body = nullptr;
    r.placed = false;
    r.childIndex = -1;
}

void PhysicsWorld::DropShapeless(BodyRecord& b) {
    for (ColliderRecord* s : b.solids)
        if (!s->hasShape) {
            s->body = nullptr;
            s->placed = false;
            s->childIndex = -1;
        }
    std::erase_if(b.solids, [](ColliderRecord* s) { return !s->hasShape; });
}

void PhysicsWorld::RebuildBody(BodyRecord& b) {
    DropShapeless(b);
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Centre of mass: the volume-weighted centre of the solid shapes, or the set one.
    Vec3 com(0.0f);
    if (rb.automaticCenterOfMass) {
        float total = 0.0f;
        for (ColliderRecord* s : b.solids) {
            btVector3 lo, hi;
            s->shape->getAabb(s->relToBody, lo, hi);
            Vec3 centre = bt::ToVec((lo + hi) * 0.5f);
            com += centre * s->volume;
            total += s->volume;
        }
        com = total > 0.0f ? com / total : Vec3(0.0f);
    } else {
        com = rb.centerOfMass;
    }
    b.com = com;
    b.autoCom = rb.automaticCenterOfMass;
    b.comSetting = rb.centerOfMass;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    btTransform toCom = bt::Offset(-com);
    for (size_t i = 0; i < b.solids.size(); ++i) {
        b.solids[i]->childIndex = static_cast<int>(i);
        compound->addChildShape(toCom * b.solids[i]->relToBody, b.solids[i]->shape.get());
    }
    float mass = std::max(rb.mass, 1e-4f);
    if (!std::isfinite(mass)) mass = 1.0f;
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty()) {
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        body.setCollisionShape(emptyShape_.get());
    } else {
        compound->calculateLocalInertia(mass, inertia);
        body.setCollisionShape(compound.get());
        body.setFriction(b.solids.front()->collider->friction);
        body.setRestitution(b.solids.front()->collider->bounciness);
    }
    b.compound = std::move(compound);
    if (b.isKinematic) body.setMassProps(0.0f, btVector3(0, 0, 0));
    else body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    btTransform pose = ObjectPose(rb.transform()) * bt::Offset(com);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.writtenVersion = rb.transform().version();
    if (!b.inWorld) {
        dynamics_->addRigidBody(&body);
        b.inWorld = true;
        b.kinematicInWorld = b.isKinematic;
        if (b.isKinematic) body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        dynamics_->updateSingleAabb(&body);
        if (body.getBroadphaseHandle())
            dynamics_->getPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), dispatcher_.get());
    }
    body.activate(true);
    b.shapeDirty = false;
}

void PhysicsWorld::ApplySettings(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const std::string& name = rb.gameObject().name();
    if (rb.mass != b.mass) {
        if (!std::isfinite(rb.mass) || rb.mass <= 0.0f)
            Log::Error(fmt::format("Rigidbody on '{}': mass must be above 0 (got {}); using 0.0001",
                                   name, rb.mass));
        b.mass = rb.mass;
        b.shapeDirty = true;
        structureDirty_ = true;
    }
    if (rb.isKinematic != b.isKinematic) {
        b.isKinematic = rb.isKinematic;
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.inWorld) dynamics_->removeRigidBody(&body);
        body.setCollisionFlags(flags);
        b.inWorld = false;
        b.shapeDirty = true;  // re-adds with the new mass properties
        if (!b.isKinematic) body.forceActivationState(ACTIVE_TAG);
        structureDirty_ = true;
    }
    if (rb.useGravity != b.useGravity || b.constraints == -1) {
        b.useGravity = rb.useGravity;
        body.setGravity(b.useGravity ? bt::ToBt(gravity_) : btVector3(0, 0, 0));
    }
    if (rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        int c = rb.constraints;
        body.setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0.0f : 1.0f,
                                       c & RigidbodyConstraints::FreezePositionY ? 0.0f : 1.0f,
                                       c & RigidbodyConstraints::FreezePositionZ ? 0.0f : 1.0f));
        body.setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0.0f : 1.0f,
                                        c & RigidbodyConstraints::FreezeRotationY ? 0.0f : 1.0f,
                                        c & RigidbodyConstraints::FreezeRotationZ ? 0.0f : 1.0f));
    }
    if (rb.sleepThreshold != b.sleepThreshold) {
        b.sleepThreshold = rb.sleepThreshold;
        float v = std::sqrt(2.0f * std::max(rb.sleepThreshold, 0.0f));
        body.setSleepingThresholds(v, v);
    }
    if (rb.automaticCenterOfMass != b.autoCom || (!rb.automaticCenterOfMass && rb.centerOfMass != b.comSetting)) {
        b.shapeDirty = true;
        structureDirty_ = true;
    }
    bool refilter = false;
    if (rb.detectCollisions != b.detectCollisions) {
        b.detectCollisions = rb.detectCollisions;
        refilter = true;
    }
    int layer = rb.gameObject().layer();
    if (layer != b.layer) {
        b.layer = layer;
        b.info.layer = layer;
        refilter = true;
    }
    if (refilter && b.inWorld) RefreshFiltering(&body);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::SetBodyPose(BodyRecord& b, const Vec3& p, const Quat& q, bool keepKinematicVelocity) {
    btRigidBody& body = *b.body;
    btTransform pose = bt::Pose(p, glm::normalize(q)) * bt::Offset(b.com);
    if (b.isKinematic && keepKinematicVelocity) {
        body.setWorldTransform(pose);  // Bullet derives the sweep velocity from the last pose
    } else {
        body.setCenterOfMassTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
    if (b.inWorld) dynamics_->updateSingleAabb(&body);
    body.activate(true);
}

void PhysicsWorld::PullPose(BodyRecord& b) {
    const Transform& t = b.rb->transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    bool smooth = false;
    if (b.isKinematic) {
        // A kinematic body moved a little by its transform sweeps (and pushes); a jump teleports.
        btTransform now = b.body->getWorldTransform() * bt::Offset(-b.com);
        float moved = glm::length(p - bt::ToVec(now.getOrigin()));
        float turned = math::Angle(q, bt::ToQuat(now.getRotation()));
        smooth = moved < 5.0f && turned < 45.0f;
    }
    SetBodyPose(b, p, q, smooth);
    b.writtenVersion = t.version();
    PlaceTriggersOf(b);
}

void PhysicsWorld::Teleport(BodyRecord& b) {
    const Transform& t = b.rb->transform();
    SetBodyPose(b, t.position(), t.rotation(), false);
    b.writtenVersion = t.version();
    PlaceTriggersOf(b);
}

void PhysicsWorld::WriteBack(BodyRecord& b) {
    btTransform pose = b.body->getWorldTransform() * bt::Offset(-b.com);
    Transform& t = b.rb->transform();
    t.SetPositionAndRotation(bt::ToVec(pose.getOrigin()), bt::ToQuat(pose.getRotation()));
    b.writtenVersion = t.version();
}

void PhysicsWorld::PlaceTriggersOf(BodyRecord& b) {
    if (b.triggers.empty()) return;
    btTransform bodyPose = b.body->getWorldTransform() * bt::Offset(-b.com);
    for (ColliderRecord* r : b.triggers) {
        r->object->setWorldTransform(bodyPose * r->relToBody);
        dynamics_->updateSingleAabb(r->object.get());
    }
}

void PhysicsWorld::SyncBodyColliders(BodyRecord& b) {
    const Transform& bt_ = b.rb->transform();
    btTransform bodyPose;
    bool havePose = false;
    bool rebuild = false;
    std::vector<ColliderRecord*> retry;  // triggers whose shape changed are placed anew
    auto check = [&](ColliderRecord* r) {
        Collider& c = *r->collider;
        const Transform& t = c.transform();
        Vec3 scale = SafeScale(t);
        if (scale != r->scale || c.ShapeKey() != r->shapeKey || c.shapeVersion() != r->shapeVersion) {
            r->scale = scale;
            r->shapeKey = c.ShapeKey();
            r->shapeVersion = c.shapeVersion();
            if (r->trigger) {
                retry.push_back(r);
                return;
            }
            BuildColliderShape(*r, scale, true);  // a failed shape drops out in RebuildBody
            rebuild = true;
        }
        if (&t == &bt_) return;
        if (!havePose) {
            bodyPose = ObjectPose(bt_);
            havePose = true;
        }
        btTransform rel = bodyPose.inverse() * ObjectPose(t) * r->shapeOffset;
        if (!SameTransform(rel, r->relToBody)) {
            r->relToBody = rel;
            if (!r->trigger && b.compound && r->childIndex >= 0)
                b.compound->updateChildTransform(r->childIndex, bt::Offset(-b.com) * rel, false);
            rebuild = rebuild || !r->trigger;
        }
    };
    for (ColliderRecord* r : b.solids) check(r);
    for (ColliderRecord* r : b.triggers) check(r);
    if (rebuild) RebuildBody(b);
    for (ColliderRecord* r : retry) {
        UnplaceCollider(*r);
        PlaceCollider(*r);
    }
}

void PhysicsWorld::SyncStaticCollider(ColliderRecord& r) {
    Collider& c = *r.collider;
    const Transform& t = c.transform();
    if (t.version() == r.seenVersion) return;
    r.seenVersion = t.version();
    Vec3 scale = SafeScale(t);
    btCollisionObject& o = *r.object;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    if (scale != r.scale) {
        UnplaceCollider(r);
        PlaceCollider(r);
        return;
    }
    o.setWorldTransform(ObjectPose(t) * r.shapeOffset);
    dynamics_->updateSingleAabb(&o);
    WakeAround(lo, hi);
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    WakeAround(lo, hi);
}

void PhysicsWorld::SyncTransforms() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        ApplySettings(b);
    }
    SyncStructure();
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (b.shapeDirty) RebuildBody(b);
        if (b.movePos || b.moveRot) {
            Vec3 p = b.movePos ? b.movePosTarget : b.rb->position();
            Quat q = b.moveRot ? b.moveRotTarget : b.rb->rotation();
            b.movePos = b.moveRot = false;
            SetBodyPose(b, p, q, true);
            if (b.isKinematic) {
                b.rb->transform().SetPositionAndRotation(p, q);
                b.writtenVersion = b.rb->transform().version();
            }
        } else if (b.rb->transform().version() != b.writtenVersion) {
            PullPose(b);
        }
        SyncBodyColliders(b);
        PlaceTriggersOf(b);
    }
    for (auto& rp : colliders_) {
        ColliderRecord& r = *rp;
        if (!r.collider) continue;
        Collider& c = *r.collider;
        if (!r.placed) {
            // A collider whose data was bad is tried again once its data changes.
            if (c.ShapeKey() != r.shapeKey || c.shapeVersion() != r.shapeVersion) {
                r.shapeKey = c.ShapeKey();
                r.shapeVersion = c.shapeVersion();
                PlaceCollider(r);
            }
            continue;
        }
        if (c.isTrigger != r.trigger) {
            UnplaceCollider(r);
            PlaceCollider(r);
            continue;
        }
        if (!r.body && (c.ShapeKey() != r.shapeKey || c.shapeVersion() != r.shapeVersion)) {
            UnplaceCollider(r);
            PlaceCollider(r);
            continue;
        }
        int layer = c.gameObject().layer();
        if (!r.object) r.layer = layer;  // a body's collider: seen by queries, not by pairs
        if (r.object) {
            if (layer != r.layer) {
                r.layer = layer;
                r.info.layer = layer;
                RefreshFiltering(r.object.get());
            }
            if (r.object->getFriction() != c.friction) r.object->setFriction(c.friction);
            if (r.object->getRestitution() != c.bounciness) r.object->setRestitution(c.bounciness);
        }
        if (!r.body) SyncStaticCollider(r);
    }
    SyncStructure();
}

void PhysicsWorld::PreTick(btDynamicsWorld* world, btScalar dt) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    self->ApplyDrag(dt);
    self->wheels_->Solve(dt);
}

void PhysicsWorld::ApplyDrag(float dt) {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (b.isKinematic || !b.body->isActive()) continue;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (rb.drag > 0.0f) body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - rb.drag * dt));
        btVector3 w = body.getAngularVelocity();
        if (rb.angularDrag > 0.0f) w *= std::max(0.0f, 1.0f - rb.angularDrag * dt);
        float maxW = std::max(rb.maxAngularVelocity, 0.0f);
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        body.setAngularVelocity(w);
    }
}

void PhysicsWorld::Step(float dt) {
    stepTime_ = dt;
    SyncTransforms();
    for (auto& b : bodies_) {
        b->wasAwake = !b->isKinematic && b->body->isActive();
        b->preLinear = b->body->getLinearVelocity();
        b->preAngular = b->body->getAngularVelocity();
    }
    dynamics_->stepSimulation(dt, 0, dt);
    ++stepCount_;
    for (auto& b : bodies_) {
        if (b->isKinematic || !(b->wasAwake || b->body->isActive())) continue;
        WriteBack(*b);
        PlaceTriggersOf(*b);
    }
    contacts_->Collect();
    stats_.bodies = static_cast<int>(bodies_.size());
    stats_.wheels = static_cast<int>(wheelRecords_.size());
    stats_.staticColliders = 0;
    stats_.triggers = 0;
    for (auto& r : colliders_) {
        if (!r->placed) continue;
        if (r->trigger) ++stats_.triggers;
        else if (!r->body) ++stats_.staticColliders;
    }
    stats_.contactPairs = contacts_->pairCount(false);
    stats_.triggerPairs = contacts_->pairCount(true);
    contacts_->Deliver();
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    dynamics_->setGravity(bt::ToBt(g));
    for (auto& b : bodies_) {
        if (b->useGravity) b->body->setGravity(bt::ToBt(g));
        b->body->activate(true);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (collide_[a] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error(fmt::format("IgnoreLayerCollision: layers must lie in 0..31 (got {} and {})", a, b));
        return;
    }
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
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
    SyncStructure();
    auto objectOf = [](Collider* c) -> btCollisionObject* {
        ColliderRecord* r = c->record_;
        if (!r || !r->placed) return nullptr;
        if (r->object) return r->object.get();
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
    RefreshFiltering(oa);
}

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

// Placing colliders in the world: as static objects, triggers or children of a body's compound,
// and rebuilding a body's shape, mass and settings when they change.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/PoseHelpers.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/WheelSolver.h"

namespace eng {

// Gives a collider its place in the Bullet world. A trigger, or a collider with no owning body,
// gets a collision object of its own, while a solid collider on a body joins that body's list and
// becomes a child of its compound shape at the next RebuildBody. UnplaceCollider reverses either
// case. ApplySettings compares a Rigidbody's settings with the copies in its record and marks the
// shape dirty when mass, kinematic state or centre of mass changed, so RebuildBody has to run
// afterwards. Positions are stored relative to the body's transform and shifted to the centre of
// mass when the compound is built.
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
    // The offset is kept relative to the body's transform, not its centre of mass, so it stays
    // valid when the centre moves. For an unrotated body at x = 10 and a collider at x = 12 it is
    // x = 2, plus the shape's own offset.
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
        // Shape and transform must be set by now, because Bullet computes the object's bounding
        // box from them as it is added.
        dynamics_->addCollisionObject(&o);
        // Statics sleep so that their boxes are only updated when they move; a trigger on a body
        // stays awake so that its pairs are always tested.
        o.forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (r.body) r.body->triggers.push_back(&r);
        if (!r.body) {
            // A body asleep nearby would not notice a new static object or trigger, so whatever
            // lies around its box is woken.
            btVector3 lo, hi;
            o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
            WakeAround(lo, hi);
        }
    } else {
        // No collision object is made here: the shape takes part in collisions once RebuildBody
        // has put it in the compound, and childIndex is assigned there too.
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
        // The box has to be read before the object is destroyed, since the bodies around it are
        // woken after the removal, when they can start to fall.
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

// Runs first in RebuildBody, so the later loops can use each solid's shape without a null check. A
// dropped record is left unplaced, and SyncTransforms tries it again once its shape data changes.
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
    // Each solid counts with the centre of its bounding box. Volume 1 at x = 0 and volume 3 at x =
    // 4 give (0 + 12) / 4, so x = 3. With no volume at all the centre falls back to the body's
    // origin.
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
    // These copies let ApplySettings notice a later change of the centre of mass settings.
    b.autoCom = rb.automaticCenterOfMass;
    b.comSetting = rb.centerOfMass;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    // Bullet takes a body's origin as its centre of mass, so the children shift the other way:
    // with the centre at x = 3, a child at x = 4 sits at x = 1.
    btTransform toCom = bt::Offset(-com);
    for (size_t i = 0; i < b.solids.size(); ++i) {
        // The index equals the position in b.solids, so the two orders must stay the same for a
        // child index to lead to the right record.
        b.solids[i]->childIndex = static_cast<int>(i);
        compound->addChildShape(toCom * b.solids[i]->relToBody, b.solids[i]->shape.get());
    }
    // Bullet treats mass 0 as immovable, so a zero or negative mass is raised to 0.0001 to keep a
    // dynamic body moving.
    float mass = std::max(rb.mass, 1e-4f);
    if (!std::isfinite(mass)) mass = 1.0f;
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty()) {
        // A body without shapes still needs some inertia, because Bullet reads zero inertia as a
        // body that cannot be turned.
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        body.setCollisionShape(emptyShape_.get());
    } else {
        compound->calculateLocalInertia(mass, inertia);
        body.setCollisionShape(compound.get());
        // A compound has one friction and one bounciness for the whole body, and the first solid
        // supplies both.
        body.setFriction(b.solids.front()->collider->friction);
        body.setRestitution(b.solids.front()->collider->bounciness);
    }
    // The old compound is freed here, which is why the body was given its new shape first.
    b.compound = std::move(compound);
    if (b.isKinematic)
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    else
        body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    btTransform pose = ObjectPose(rb.transform()) * bt::Offset(com);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    // Remembering the version keeps SyncTransforms from taking the present pose for a move made
    // since.
    b.writtenVersion = rb.transform().version();
    if (!b.inWorld) {
        dynamics_->addRigidBody(&body);
        b.inWorld = true;
        b.kinematicInWorld = b.isKinematic;
        if (b.isKinematic) body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        dynamics_->updateSingleAabb(&body);
        // The pairs cached by Bullet were set up for the former compound and its children.
        // Clearing them makes the next step build them afresh.
        if (body.getBroadphaseHandle())
            dynamics_->getPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                           dispatcher_.get());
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
        // Bullet picks the collision group when a body is added, from its static and kinematic
        // flags. The body therefore leaves the world before the flags change, and RebuildBody adds
        // it back.
        if (b.inWorld) dynamics_->removeRigidBody(&body);
        body.setCollisionFlags(flags);
        b.inWorld = false;
        b.shapeDirty = true;  // re-adds with the new mass properties
        // Forcing is needed because an ordinary state change does not lift DISABLE_DEACTIVATION,
        // and the body could then never sleep.
        if (!b.isKinematic) body.forceActivationState(ACTIVE_TAG);
        structureDirty_ = true;
    }
    // A stored constraints value of -1 makes gravity apply even if the flag already matches. This
    // test has to stay ahead of the constraints block, which overwrites that value.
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
        // The threshold is kinetic energy per unit of mass, v * v / 2, turned into a speed: 0.005
        // gives sqrt(0.01) = 0.1. The same number limits linear and angular speed.
        float v = std::sqrt(2.0f * std::max(rb.sleepThreshold, 0.0f));
        body.setSleepingThresholds(v, v);
    }
    if (rb.automaticCenterOfMass != b.autoCom ||
        (!rb.automaticCenterOfMass && rb.centerOfMass != b.comSetting)) {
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

}  // namespace eng

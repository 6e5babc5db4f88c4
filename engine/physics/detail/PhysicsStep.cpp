// The step: moved transforms into Bullet, wheels and drag inside the step, bodies back out, then
// the contact callbacks.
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

// Runs one physics step and keeps engine transforms and Bullet poses in agreement around it. Step
// first calls SyncTransforms to carry settings, requested moves, transform changes and collider
// changes into Bullet, then simulates, with PreTick applying drag and wheels inside the tick.
// Afterwards WriteBack copies the poses of awake bodies to their transforms, and contacts are
// collected and delivered. Each body's writtenVersion separates the engine's own transform writes
// from outside ones. Bullet's pose sits at the centre of mass, so each crossing adds or removes
// b.com.
void PhysicsWorld::SetBodyPose(BodyRecord& b, const Vec3& p, const Quat& q,
                               bool keepKinematicVelocity) {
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
        // Both limits must hold: a move of 1 with a turn of 10 degrees sweeps, while a move of 6
        // teleports however small the turn. Dynamic bodies always teleport here.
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

// Setting the transform changes its version, so the new version is stored at once. Otherwise the
// next SyncTransforms would read this write as an outside move and pull the pose back in.
void PhysicsWorld::WriteBack(BodyRecord& b) {
    btTransform pose = b.body->getWorldTransform() * bt::Offset(-b.com);
    Transform& t = b.rb->transform();
    t.SetPositionAndRotation(bt::ToVec(pose.getOrigin()), bt::ToQuat(pose.getRotation()));
    b.writtenVersion = t.version();
}

void PhysicsWorld::PlaceTriggersOf(BodyRecord& b) {
    if (b.triggers.empty()) return;
    // Taken from Bullet's pose rather than the transform, so triggers follow the simulated body.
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
        if (scale != r->scale || c.ShapeKey() != r->shapeKey ||
            c.shapeVersion() != r->shapeVersion) {
            r->scale = scale;
            r->shapeKey = c.ShapeKey();
            r->shapeVersion = c.shapeVersion();
            if (r->trigger) {
                // Placing a trigger anew edits b.triggers, which is being iterated at this point,
                // so it waits until both loops are done.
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
    // One rebuild covers all the changed solids, however many there are.
    if (rebuild) RebuildBody(b);
    for (ColliderRecord* r : retry) {
        UnplaceCollider(*r);
        PlaceCollider(*r);
    }
}

void PhysicsWorld::SyncStaticCollider(ColliderRecord& r) {
    Collider& c = *r.collider;
    const Transform& t = c.transform();
    // An unmoved static collider costs just this comparison per step.
    if (t.version() == r.seenVersion) return;
    r.seenVersion = t.version();
    Vec3 scale = SafeScale(t);
    btCollisionObject& o = *r.object;
    btVector3 lo, hi;
    // The old box is read before the move so that bodies which rested on the collider there are
    // woken too, as well as those at its new place.
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    if (scale != r.scale) {
        // The shape is built for one scale, so a new scale needs a new shape. Both calls wake the
        // surroundings of a static collider themselves.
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

// The order matters: settings come first because they can mark a shape dirty, then dirty bodies
// are rebuilt, then poses are applied using the fresh centre of mass. Colliders follow once the
// bodies are up to date.
void PhysicsWorld::SyncTransforms() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        ApplySettings(b);
    }
    SyncStructure();
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (b.shapeDirty) RebuildBody(b);
        // A requested move wins over a transform change made in the same interval. If just one
        // half was requested, the other is filled from the body's present position or rotation.
        if (b.movePos || b.moveRot) {
            Vec3 p = b.movePos ? b.movePosTarget : b.rb->position();
            Quat q = b.moveRot ? b.moveRotTarget : b.rb->rotation();
            b.movePos = b.moveRot = false;
            SetBodyPose(b, p, q, true);
            // A kinematic body is not written back after the step, so its transform is set here. A
            // dynamic one gets its transform from WriteBack.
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
                // The key and version are stored before the attempt, so bad data is tried once per
                // change and not in each step.
                r.shapeKey = c.ShapeKey();
                r.shapeVersion = c.shapeVersion();
                PlaceCollider(r);
            }
            continue;
        }
        // Triggers and solids are stored in different ways, so switching between them means
        // leaving the world and entering it again.
        if (c.isTrigger != r.trigger) {
            UnplaceCollider(r);
            PlaceCollider(r);
            continue;
        }
        // Solids and triggers on a body had the same check in SyncBodyColliders.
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
    // Placing a solid collider in the loop above sets structureDirty_ again, hence the second call
    // before the step.
    SyncStructure();
}

// Bullet calls this as a plain function, so the owning PhysicsWorld is fetched from the world's
// user pointer.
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
        if (rb.drag > 0.0f)
            body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - rb.drag * dt));
        btVector3 w = body.getAngularVelocity();
        if (rb.angularDrag > 0.0f) w *= std::max(0.0f, 1.0f - rb.angularDrag * dt);
        float maxW = std::max(rb.maxAngularVelocity, 0.0f);
        // A spin of 10 with a limit of 7 is scaled by 0.7, keeping its axis. Zero spin never
        // passes the test, so there is no division by zero.
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        body.setAngularVelocity(w);
    }
}

void PhysicsWorld::Step(float dt) {
    stepTime_ = dt;
    SyncTransforms();
    for (auto& b : bodies_) {
        // Recorded before the step because a body can fall asleep during it, and its last movement
        // must still be written back.
        b->wasAwake = !b->isKinematic && b->body->isActive();
        b->preLinear = b->body->getLinearVelocity();
        b->preAngular = b->body->getAngularVelocity();
    }
    // With 0 substeps Bullet takes a single step of exactly dt, without splitting or interpolating
    // it.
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
        if (r->trigger)
            ++stats_.triggers;
        else if (!r->body)
            ++stats_.staticColliders;
    }
    stats_.contactPairs = contacts_->pairCount(false);
    stats_.triggerPairs = contacts_->pairCount(true);
    // Delivery comes last, so callbacks see transforms already written back and statistics already
    // counted for this step.
    contacts_->Deliver();
}

}  // namespace eng

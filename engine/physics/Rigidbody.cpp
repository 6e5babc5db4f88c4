// Rigidbody: registration with the world and direct access to its simulated state.
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace eng {

// Acts as a thin front for a Bullet body through record_: with a record, reads and writes go
// straight to the simulated body; without one they fall back to the transform, the settings fields
// or the two pending velocities. OnEnable asks the world to add the body, and OnDisable or the
// destructor asks it to remove it. Velocities set without a record are kept, but forces and
// torques are dropped. Non-zero velocities and forces also wake the body, because Bullet does not
// integrate a sleeping one.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Add(*this);
}

void Rigidbody::OnDisable() {
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Remove(*this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

Vec3 Rigidbody::velocity() const {
    return record_ ? bt::ToVec(record_->body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!record_) {
        pendingVelocity_ = v;
        return;
    }
    record_->body->setLinearVelocity(bt::ToBt(v));
    // A zero velocity does not wake the body, so code that keeps stopping a resting body lets it
    // stay asleep.
    if (v != Vec3(0.0f)) record_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return record_ ? bt::ToVec(record_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!record_) {
        pendingAngularVelocity_ = w;
        return;
    }
    record_->body->setAngularVelocity(bt::ToBt(w));
    if (w != Vec3(0.0f)) record_->body->activate(true);
}

Vec3 Rigidbody::position() const {
    if (!record_) return transform().position();
    // Bullet's body frame has its origin at the centre of mass, so stepping back by com along the
    // body's axes gives the object's origin. With com (0, 1, 0) and an unrotated body at height 5,
    // the object is at height 4.
    return bt::ToVec((record_->body->getWorldTransform() * bt::Offset(-record_->com)).getOrigin());
}

Quat Rigidbody::rotation() const {
    if (!record_) return transform().rotation();
    return bt::ToQuat(record_->body->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(const Vec3& p) {
    // Teleport is handed no pose, so the transform has to hold the new one before the call.
    transform().SetPosition(p);
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Teleport(*record_);
}

void Rigidbody::SetRotation(const Quat& q) {
    transform().SetRotation(q);
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Teleport(*record_);
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!record_) {
        transform().SetPosition(p);
        return;
    }
    // Only a request is stored here, and a later call before the step replaces the target.
    // Rotation has its own flag, so either can be asked for alone.
    record_->movePos = true;
    record_->movePosTarget = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!record_) {
        transform().SetRotation(q);
        return;
    }
    record_->moveRot = true;
    record_->moveRotTarget = q;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (!record_) return transform().position() + transform().rotation() * centerOfMass;
    return bt::ToVec(record_->body->getCenterOfMassPosition());
}

Vec3 Rigidbody::localCenterOfMass() const {
    return record_ ? record_->com : centerOfMass;
}

Vec3 Rigidbody::inertiaTensor() const {
    if (!record_) return Vec3(0.0f);
    btVector3 inv = record_->body->getInvInertiaDiagLocal();
    // Bullet stores inverse inertia, with 0 for an axis that cannot be turned; that axis is
    // reported as 0 rather than infinity. An inverse of 0.5 gives 2.
    auto invert = [](float v) { return v > 0.0f ? 1.0f / v : 0.0f; };
    return Vec3(invert(inv.x()), invert(inv.y()), invert(inv.z()));
}

namespace {

// Bullet keeps the inverse mass, which is 0 for a body that forces cannot move. Returning 0 then
// avoids a division by zero.
float MassOf(const btRigidBody& b) {
    return b.getInvMass() > 0.0f ? 1.0f / b.getInvMass() : 0.0f;
}

}  // namespace

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // A NaN or infinite force would spread into the velocity and then the pose, so it is dropped
    // before it reaches Bullet.
    if (!record_ || isKinematic || !math::IsFinite(force)) return;
    btRigidBody& b = *record_->body;
    btVector3 f = bt::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again, so multiplying first cancels it: 3 m/s^2 on a 10
            // kg body becomes 30 N.
            b.applyCentralForce(f * MassOf(b));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(f * MassOf(b));
            break;
    }
    if (force != Vec3(0.0f)) b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!record_ || isKinematic || !math::IsFinite(torque)) return;
    btRigidBody& b = *record_->body;
    btVector3 t = bt::ToBt(torque);
    // Mass-independent modes scale by the inertia about the body's current axes.
    btMatrix3x3 inertia = b.getInvInertiaTensorWorld();
    // The matrix tested here is the inverse tensor, so inverting it yields the inertia itself.
    // When it is singular, scaled stays zero and the two mass-independent modes add no spin, while
    // Force and Impulse still pass the torque on.
    bool invertible = std::fabs(inertia.determinant()) > 1e-30f;
    btVector3 scaled = invertible ? inertia.inverse() * t : btVector3(0, 0, 0);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b.applyTorque(scaled);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.applyTorqueImpulse(scaled);
            break;
    }
    if (torque != Vec3(0.0f)) b.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (!record_ || isKinematic || !math::IsFinite(force) || !math::IsFinite(position)) return;
    btRigidBody& b = *record_->body;
    btVector3 f = bt::ToBt(force);
    // Bullet expects the lever arm from the centre of mass in world axes, not the world point.
    btVector3 rel = bt::ToBt(position) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            // Only the mass is cancelled here; the turning part still depends on the body's
            // inertia.
            b.applyForce(f * MassOf(b), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b.applyImpulse(f * MassOf(b), rel);
            break;
    }
    if (force != Vec3(0.0f)) b.activate(true);
}

// Adds the spin's share, angular velocity cross lever arm, to the linear velocity. A spin of (0,
// 2, 0) at a point 3 along x from the centre adds (0, 0, -6).
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!record_)
        return pendingVelocity_ +
               glm::cross(pendingAngularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& b = *record_->body;
    return bt::ToVec(b.getVelocityInLocalPoint(bt::ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vec3 Rigidbody::GetRelativePointVelocity(const Vec3& localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

void Rigidbody::WakeUp() {
    if (record_) record_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!record_ || isKinematic) return;
    btRigidBody& b = *record_->body;
    // The velocities are cleared first, so the body does not carry on at its old speed when
    // something wakes it.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    if (!record_ || isKinematic) return false;
    return !record_->body->isActive();
}

}  // namespace eng

// WheelCollider: registration, the friction curve and the pose of the visible wheel.
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace eng {

// Maps tyre slip to grip, registers the wheel with the physics world and reports the state held in
// its private fields. The curve has two straight pieces and a flat tail: with the default values a
// slip of 0.6 lies halfway from 0.4 to 0.8 and gives 0.75, before stiffness scales it.
float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float value;
    if (s <= extremumSlip) {
        // With extremumSlip at 0 this branch is reached only by zero slip, and the test avoids 0 /
        // 0.
        value = extremumSlip > 0.0f ? extremumValue * s / extremumSlip : extremumValue;
    } else if (s < asymptoteSlip) {
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * t;
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Remove(*this);
}

void WheelCollider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Add(*this);
}

void WheelCollider::OnDisable() {
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Remove(*this);
    // A disabled wheel must not go on reporting ground contact or spin from its last step.
    grounded_ = false;
    angularVelocity_ = 0.0f;
    rpm_ = 0.0f;
}

void WheelCollider::OnDestroy() {
    OnDisable();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    Quat r = t.rotation();
    // A negative travel_ means no step has placed the wheel yet, so the spring's rest point is
    // used: 0.3 * (1 - 0.5) puts it 0.15 below the top.
    float travel = travel_ >= 0.0f
                       ? travel_
                       : std::max(suspensionDistance, 0.0f) *
                             (1.0f - std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f));
    position = t.TransformPoint(center) - (r * math::kUp) * travel;
    // The rightmost turn applies first: spin about the axle, then steering, so the axle turns with
    // the steered wheel.
    rotation = glm::normalize(r * math::AngleAxis(steerAngle, math::kUp) *
                              math::AngleAxis(spinAngle_, math::kRight));
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    // Without a record the search climbs from the wheel's own object and takes the nearest enabled
    // body.
    if (record_ && record_->body) return record_->body->rb;
    for (const GameObject* o = &gameObject(); o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

}  // namespace eng

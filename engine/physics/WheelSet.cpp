// The few things every vehicle does with its wheels.
#include "engine/physics/WheelSet.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

// Passes a vehicle's steering, drive and brake inputs to its wheel colliders and reads grounding,
// speed and pose back from them. IsFront decides which axle a wheel belongs to, and slots without
// a collider are passed over.
int WheelSet::GroundedCount() const {
    int n = 0;
    for (const WheelSlot& s : slots)
        if (s.collider && s.collider->isGrounded()) ++n;
    return n;
}

bool WheelSet::IsFront(int index) const {
    // False also stands for a bad index or a missing collider, so callers that treat false as rear
    // check the collider themselves.
    if (index < 0 || index >= count() || !slots[index].collider) return false;
    const WheelCollider& w = *slots[index].collider;
    if (Rigidbody* rb = w.attachedRigidbody()) {
        const Transform& body = rb->transform();
        // Measured in the body's axes, so the vehicle's heading does not matter; a wheel at
        // exactly 0 counts as rear.
        return body.InverseTransformDirection(w.transform().position() - body.position()).z > 0.0f;
    }
    return w.transform().localPosition().z > 0.0f;
}

void WheelSet::SteerFront(float degrees) {
    for (int i = 0; i < count(); ++i)
        if (IsFront(i)) slots[i].collider->steerAngle = degrees;
}

void WheelSet::Drive(float torque, bool front, bool rear) {
    // Counting first lets the torque be shared: 400 over two driven wheels gives 200 each. Wheels
    // not chosen are set to 0, which clears an earlier call's torque.
    int driven = 0;
    for (int i = 0; i < count(); ++i)
        if (slots[i].collider && (IsFront(i) ? front : rear)) ++driven;
    for (int i = 0; i < count(); ++i) {
        if (!slots[i].collider) continue;
        bool chosen = IsFront(i) ? front : rear;
        slots[i].collider->motorTorque =
            chosen && driven > 0 ? torque / static_cast<float>(driven) : 0.0f;
    }
}

// Unlike Drive, each chosen wheel gets the full torque and the others keep their current value, so
// releasing a brake takes a call with 0.
void WheelSet::Brake(float torque, bool front, bool rear) {
    for (int i = 0; i < count(); ++i)
        if (slots[i].collider && (IsFront(i) ? front : rear))
            slots[i].collider->brakeTorque = torque;
}

void WheelSet::SyncTyres() const {
    for (const WheelSlot& s : slots) {
        if (!s.collider || !s.tyre) continue;
        Vec3 p;
        Quat q;
        s.collider->GetWorldPose(p, q);
        s.tyre->SetPositionAndRotation(p, q);
    }
}

float WheelSet::AverageRpm() const {
    float sum = 0.0f;
    int n = 0;
    for (const WheelSlot& s : slots)
        if (s.collider) {
            sum += s.collider->rpm();
            ++n;
        }
    return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

}  // namespace eng

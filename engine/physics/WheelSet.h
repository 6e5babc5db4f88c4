// The wheels of one vehicle: each wheel collider with its tyre mesh, and the few things every
// vehicle does with them each step.
#pragma once
#include <vector>

namespace eng {

class WheelCollider;
class Transform;

struct WheelSlot {
    WheelCollider* collider = nullptr;
    Transform* tyre = nullptr;  // may be null: no visible tyre
};

class WheelSet {
  public:
    std::vector<WheelSlot> slots;

    void Add(WheelCollider* collider, Transform* tyre) { slots.push_back({collider, tyre}); }
    int count() const { return static_cast<int>(slots.size()); }
    /// Wheels touching the ground (missing colliders count as not grounded).
    int GroundedCount() const;
    /// A front wheel sits ahead of the body's centre (local z > 0 in the body's space).
    bool IsFront(int index) const;
    /// Sets the steer angle of every front wheel.
    void SteerFront(float degrees);
    /// Spreads a drive torque over the wheels chosen (front, rear or both).
    void Drive(float torque, bool front, bool rear);
    void Brake(float torque, bool front, bool rear);
    /// Places every tyre mesh at its wheel's world pose.
    void SyncTyres() const;
    /// Mean wheel speed (rpm) over the wheels, for engines and gauges.
    float AverageRpm() const;
};

}  // namespace eng

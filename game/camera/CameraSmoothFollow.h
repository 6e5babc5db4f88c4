// The chase view: the rig trails the bus at a set distance and height, turning smoothly toward
// the bus's direction of travel (or its heading) and looking at a point above it.
#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "packages/vehicle/VehicleCameraMode.h"

namespace trayek {

class CameraSmoothFollow : public pkg::VehicleCameraMode {
  public:
    float distance = 10.0f;        // horizontal distance behind the bus, metres
    float height = 5.0f;           // height above the bus root, metres
    float viewHeightRatio = 0.5f;  // the look-at point is height x this above the bus root
    float heightDamping = 2.0f;    // per-frame height blend factor, clamped to [0, 1]
    float rotationDamping = 3.0f;  // yaw blend rate, per second
    bool followVelocity = true;    // aim along the smoothed travel direction, not the heading
    float velocityDamping = 5.0f;  // travel-direction smoothing rate, per second

    void SetViewConfig(const pkg::VehicleViewConfig& view) override;
    void Initialize(eng::Transform& rig) override;
    void Activate(eng::Transform& rig, eng::Transform* target) override;
    void Reset(eng::Transform& rig, eng::Transform* target) override;
    void Step(eng::Transform& rig, eng::Transform* target) override;

    /// The bus's mirror set, or null.
    eng::GameObject* Spion() const;
    eng::Camera* camera() const { return camera_.get(); }
    eng::Vec3 lastPosition() const { return lastPosition_; }
    eng::Vec3 smoothedVelocity() const { return smoothedVelocity_; }
    float targetAngle() const { return targetAngle_; }

    static void Register();

  private:
    eng::Ref<eng::Transform> spion_;
    eng::Ref<eng::Camera> camera_;
    eng::Vec3 lastPosition_{0.0f};
    eng::Vec3 smoothedVelocity_{0.0f};
    float targetAngle_ = 0.0f;
};

}  // namespace trayek

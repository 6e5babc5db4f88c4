// The touch-orbit view: one finger drags the camera around the bus, two fingers pinch the
// distance, and the camera stays in front of whatever stands between it and the bus.
#pragma once
#include <functional>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "packages/vehicle/VehicleCameraMode.h"

namespace eng {
struct Touch;
}  // namespace eng

namespace pkg {

class VehiclePhysics;

class OrbitCameraMode : public VehicleCameraMode {
  public:
    float distance = 10.0f;  // metres from the pivot
    float minDistance = 3.0f;
    float maxDistance = 50.0f;
    float fieldOfView = 40.0f;
    /// Degrees turned per pixel of drag.
    float orbitSpeed = 0.3f;
    /// Pitch limits, degrees (positive looks down on the bus).
    float minPitch = -5.0f;
    float maxPitch = 80.0f;
    /// The point orbited, this far above the bus root, metres.
    float pivotHeight = 1.6f;
    /// Distance change per unit of mouse-wheel scroll, as a fraction of the distance.
    float scrollZoom = 0.1f;
    /// Keep the camera in front of obstacles on `collisionMask` (the bus itself never counts).
    bool cameraCollisions = true;
    int collisionMask = ~(1 << 2);
    /// How far in front of an obstacle the camera stops, metres.
    float collisionPadding = 0.3f;
    /// Tells whether a touch is over an on-screen control; such touches never orbit or zoom.
    /// When unset the UI's event system answers (no UI: no touch is over a control).
    std::function<bool(const eng::Touch&)> isOverControl;

    void SetViewConfig(const VehicleViewConfig& view) override;
    void Initialize(eng::Transform& rig) override;
    void Activate(eng::Transform& rig, eng::Transform* target) override;
    void Reset(eng::Transform& rig, eng::Transform* target) override;
    void Step(eng::Transform& rig, eng::Transform* target) override;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    /// The distance after collisions in the last step.
    float viewDistance() const { return viewDistance_; }
    eng::GameObject* mirrors() const;
    eng::Camera* camera() const { return camera_.get(); }
    VehiclePhysics* vehicle() const { return vehicle_.get(); }

    static void Register();

  private:
    void ReadTouches();
    float AvoidObstacles(const eng::Vec3& pivot, const eng::Vec3& back, float wanted,
                         eng::Transform* target) const;

    eng::Ref<eng::Transform> mirrors_;
    eng::Ref<eng::Camera> camera_;
    eng::Ref<VehiclePhysics> vehicle_;
    float yaw_ = 0.0f;
    float pitch_ = 15.0f;
    float viewDistance_ = 10.0f;
    std::unordered_map<int, bool> fingers_;  // fingers down, and whether each began over a control
};

}  // namespace pkg

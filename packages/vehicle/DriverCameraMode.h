// The driver's-seat view: the camera rig sits at the bus's driver eye point with a wide field of
// view, and the bus's mirror set is shown.
#pragma once
#include "engine/core/Ref.h"
#include "packages/vehicle/VehicleCameraMode.h"

namespace eng {

class DriverCameraMode : public VehicleCameraMode {
  public:
    float fieldOfView = 85.0f;

    void SetViewConfig(const VehicleViewConfig& view) override;
    void Initialize(Transform& rig) override;
    void Activate(Transform& rig, Transform* target) override;
    void Step(Transform& rig, Transform* target) override;

    /// The eye point in use (null: the bus root), the mirror set and the camera found.
    Transform* driverView() const { return driverView_.get(); }
    GameObject* mirrors() const;
    Camera* camera() const { return camera_.get(); }

    static void Register();

  private:
    Ref<Transform> driverView_;
    Ref<Transform> mirrors_;
    Ref<Camera> camera_;
};

}  // namespace eng

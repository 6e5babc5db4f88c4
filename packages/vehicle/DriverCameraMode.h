// The driver's-seat view: the camera rig sits at the bus's driver eye point with a wide field of
// view, and the bus's mirror set is shown.
#pragma once
#include "engine/core/Ref.h"
#include "packages/vehicle/VehicleCameraMode.h"

namespace pkg {

class DriverCameraMode : public VehicleCameraMode {
  public:
    float fieldOfView = 85.0f;

    void SetViewConfig(const VehicleViewConfig& view) override;
    void Initialize(eng::Transform& rig) override;
    void Activate(eng::Transform& rig, eng::Transform* target) override;
    void Step(eng::Transform& rig, eng::Transform* target) override;

    /// The eye point in use (null: the bus root), the mirror set and the camera found.
    eng::Transform* driverView() const { return driverView_.get(); }
    eng::GameObject* mirrors() const;
    eng::Camera* camera() const { return camera_.get(); }

    static void Register();

  private:
    eng::Ref<eng::Transform> driverView_;
    eng::Ref<eng::Transform> mirrors_;
    eng::Ref<eng::Camera> camera_;
};

}  // namespace pkg

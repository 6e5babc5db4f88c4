// The camera-mode interface of the driving camera: a camera controller owns a few modes, runs one
// at a time and calls these operations on it. The bus package supplies the driver-view and orbit
// modes; the game adds its own modes by deriving from this class.
#pragma once
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class GameObject;
class Transform;
}  // namespace eng

namespace pkg {

/// The per-bus settings a camera mode takes from the bus it shows.
struct VehicleViewConfig {
    eng::Transform* driverView = nullptr;  // the driver's eye point; null: the bus root
    eng::GameObject* mirrors =
        nullptr;                 // the mirror set, shown only in the driver's view; may be null
    float viewDistance = 10.0f;  // chase and orbit distance, metres
    float viewHeight = 3.5f;     // chase height, metres
};

class VehicleCameraMode {
  public:
    virtual ~VehicleCameraMode() = default;

    /// Takes the settings of a newly viewed bus.
    virtual void SetViewConfig(const VehicleViewConfig& /*view*/) {}
    /// Called each time the controller is activated, with the camera rig.
    virtual void Initialize(eng::Transform& /*rig*/) {}
    /// The mode starts running (the target may be null).
    virtual void Activate(eng::Transform& /*rig*/, eng::Transform* /*target*/) {}
    /// Puts the view back to its starting pose around the target.
    virtual void Reset(eng::Transform& /*rig*/, eng::Transform* /*target*/) {}
    /// One frame, after every other per-frame step.
    virtual void Step(eng::Transform& /*rig*/, eng::Transform* /*target*/) {}
    /// The mode stops running.
    virtual void Deactivate(eng::Transform& /*rig*/, eng::Transform* /*target*/) {}

    /// The camera on the rig or below it, or null.
    static eng::Camera* FindCamera(eng::Transform& rig);
    /// Switches the mirror set on or off when there is one.
    static void ShowMirrors(eng::GameObject* mirrors, bool show);
};

}  // namespace pkg

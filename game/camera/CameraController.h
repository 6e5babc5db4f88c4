// The driving camera rig's controller: owns the four camera modes (driver, follow, orbit,
// cinematic), runs one of them after every frame's updates and switches on buttons and keys.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "game/camera/CameraCinematic.h"
#include "game/camera/CameraSmoothFollow.h"
#include "packages/vehicle/DriverCameraMode.h"
#include "packages/vehicle/OrbitCameraMode.h"

namespace trayek {

class VehicleView;

class CameraController : public eng::Component {
  public:
    /// The camera modes, numbered as the mode table is indexed.
    enum Mode : int { Driver = 0, Follow = 1, Orbit = 2, Cinematic = 3 };
    static constexpr int kModeCount = 4;
    /// False where the desktop controls own the camera key (it can be rebound there).
    static inline bool ownKeys = true;

    /// The mode that should run; a written value takes effect in the next per-frame step.
    Mode mode = Follow;
    /// The bus being viewed; found by the tag "Player" at start when left empty.
    eng::Transform* player = nullptr;
    // The four modes, registered for scene files under the names "Driver", "Follow", "Orbit" and
    // "Cinematic" (in C++ those names are the values of Mode).
    pkg::DriverCameraMode driver;
    CameraCinematic cinematic;
    CameraSmoothFollow follow;
    pkg::OrbitCameraMode orbit;
    /// An on-screen group shown only with the driver view reached by cycling; may be empty.
    eng::GameObject* CameraLooks = nullptr;
    /// Copied into the orbit mode: keep the camera in front of obstacles on these layers.
    bool cameraCollisions = true;
    int collisionMask = ~(1 << 2);

    /// Next mode in the table, wrapping to the driver view; shows CameraLooks only there.
    void NextCameraMode();
    /// Driver view; CameraLooks is left as it is.
    void CameraSopir();
    /// Follow view; CameraLooks is left as it is.
    void CameraFollow();
    /// Orbit view; CameraLooks is hidden.
    void CameraOrbit();
    /// Puts the current mode back to its starting pose around the bus.
    void ResetCamera();
    /// Hands a bus's view settings to all four modes.
    void SetViewConfig(const VehicleView& view);
    /// Takes the view settings of `player` (when it has a VehicleView) and resets the camera.
    void AdquireTarget();

    /// The mode object behind a mode number (null outside the table).
    pkg::VehicleCameraMode* ModeObject(int index);

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    static void Register();

  private:
    void BuildModeTable();
    void CopyOrbitSettings();
    bool CameraKeyPressed() const;
    /// The bus, or null once the object it named has been destroyed.
    eng::Transform* LivePlayer();

    eng::Transform* rig_ = nullptr;
    std::array<pkg::VehicleCameraMode*, kModeCount> modes_{};
    Mode previousMode_ = Follow;
    eng::Transform* previousTarget_ = nullptr;
    int64_t previousTargetId_ = 0;
    bool active_ = false;  // a mode has been activated and not yet deactivated
};

}  // namespace trayek

// Scene files may write the mode by name ("Orbit") as well as by number.
template <>
inline const std::vector<std::string>& eng::EnumNames<trayek::CameraController::Mode>() {
    static const std::vector<std::string> names{"Driver", "Follow", "Orbit", "Cinematic"};
    return names;
}

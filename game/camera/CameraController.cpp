// The driving camera controller: the mode table, the switch on buttons and keys, and the bus
// change that hands the new bus's view settings to every mode.
#include "game/camera/CameraController.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/common/Tags.h"
#include "game/frontend/VehicleView.h"

namespace trayek {

namespace {
// Runs one camera mode at a time on the rig. The buttons and keys only write a mode number;
// LateUpdate notices that it differs from the mode last activated, deactivates the old one, then
// activates and resets the new one before stepping it. A changed player is noticed in the same
// way, against the remembered target. OnEnable must run first, since it sets the rig and fills the
// mode table that LateUpdate and OnDisable index.
constexpr int kCameraKey = 99;  // C
constexpr const char* kCameraButtons[] = {"joystick 1 button 10", "joystick 2 button 7"};
}  // namespace

void CameraController::Register() {
    CameraSmoothFollow::Register();
    CameraCinematic::Register();
    eng::Reflect<CameraController>("CameraController")
        .Field("mode", &CameraController::mode)
        .Field("player", &CameraController::player)
        .Field("Driver", &CameraController::driver)
        .Field("Cinematic", &CameraController::cinematic)
        .Field("Follow", &CameraController::follow)
        .Field("Orbit", &CameraController::orbit)
        .Field("CameraLooks", &CameraController::CameraLooks)
        .Field("cameraCollisions", &CameraController::cameraCollisions)
        .Field("collisionMask", &CameraController::collisionMask)
        .Method("NextCameraMode", &CameraController::NextCameraMode)
        .Method("CameraSopir", &CameraController::CameraSopir)
        .Method("CameraFollow", &CameraController::CameraFollow)
        .Method("CameraOrbit", &CameraController::CameraOrbit)
        .Method("ResetCamera", &CameraController::ResetCamera)
        .Method("AdquireTarget", &CameraController::AdquireTarget);
}

// Null marks a number outside the table; code that takes the mode from a field tests for it before
// use.
pkg::VehicleCameraMode* CameraController::ModeObject(int index) {
    switch (index) {
        case Driver:
            return &driver;
        case Follow:
            return &follow;
        case Orbit:
            return &orbit;
        case Cinematic:
            return &cinematic;
        default:
            return nullptr;
    }
}

void CameraController::BuildModeTable() {
    for (int i = 0; i < kModeCount; ++i) modes_[static_cast<size_t>(i)] = ModeObject(i);
}

// The orbit mode works on its own copies, so they are refreshed before it is reset or activated
// and on each orbit frame; a change to the controller's fields then reaches the next step.
void CameraController::CopyOrbitSettings() {
    orbit.cameraCollisions = cameraCollisions;
    orbit.collisionMask = collisionMask;
}

eng::Transform* CameraController::LivePlayer() {
    // The bus seen last frame may have been destroyed since; its pointer must not be followed.
    if (player && player == previousTarget_ && !eng::IsAliveInstance(previousTargetId_))
        player = nullptr;
    return player;
}

void CameraController::NextCameraMode() {
    if (!enabled()) return;
    int next = static_cast<int>(mode) + 1;
    if (next >= kModeCount) next = 0;
    mode = static_cast<Mode>(next);
    if (CameraLooks) CameraLooks->SetActive(mode == Driver);
}

void CameraController::CameraSopir() {
    mode = Driver;
}

void CameraController::CameraFollow() {
    mode = Follow;
}

void CameraController::CameraOrbit() {
    mode = Orbit;
    if (CameraLooks) CameraLooks->SetActive(false);
}

// Goes through ModeObject rather than the table, so an invalid mode number does nothing here.
void CameraController::ResetCamera() {
    if (!enabled() || !rig_) return;
    if (pkg::VehicleCameraMode* m = ModeObject(mode)) {
        if (m == &orbit) CopyOrbitSettings();
        m->Reset(*rig_, LivePlayer());
    }
}

// Hands the settings to the idle modes too, so a later switch already finds the current bus's
// view.
void CameraController::SetViewConfig(const VehicleView& view) {
    const pkg::VehicleViewConfig config = view.ViewConfig();
    for (int i = 0; i < kModeCount; ++i) ModeObject(i)->SetViewConfig(config);
}

// The settings go in first so that the reset can use them. A bus without a VehicleView leaves the
// modes with the settings they had; the reset still follows, with a null target when there is no
// live bus.
void CameraController::AdquireTarget() {
    if (eng::Transform* bus = LivePlayer())
        if (const VehicleView* view = bus->gameObject().GetComponent<VehicleView>())
            SetViewConfig(*view);
    ResetCamera();
}

void CameraController::OnEnable() {
    rig_ = &transform();
    BuildModeTable();
    for (pkg::VehicleCameraMode* m : modes_) m->Initialize(*rig_);
    AdquireTarget();
    // Recorded after AdquireTarget, which may clear a dead player. Without this the first
    // LateUpdate would acquire the same bus again.
    previousTarget_ = player;
    previousTargetId_ = player ? player->gameObject().GetInstanceID() : 0;
    if (!ModeObject(mode)) {
        eng::Log::Error("CameraController: camera mode " + std::to_string(static_cast<int>(mode)) +
                        " does not exist; the follow view runs instead");
        mode = Follow;
    }
    CopyOrbitSettings();
    pkg::VehicleCameraMode* current = ModeObject(mode);
    current->Activate(*rig_, player);
    current->Reset(*rig_, player);
    previousMode_ = mode;
    active_ = true;
}

// Only fills in the pointer; the next LateUpdate sees it differ from the remembered target and
// acquires the bus.
void CameraController::Start() {
    if (player) return;
    if (eng::GameObject* bus = eng::GameObject::FindWithTag(tag::Player))
        player = &bus->transform();
}

bool CameraController::CameraKeyPressed() const {
    if (!ownKeys) return false;
    if (eng::Input::GetKeyDown(kCameraKey)) return true;
    for (const char* button : kCameraButtons)
        if (eng::Input::GetKeyDown(std::string_view(button))) return true;
    return false;
}

void CameraController::LateUpdate() {
    if (!rig_) return;
    eng::Transform* target = LivePlayer();
    // Comes before the mode switch, so a mode activated in this frame already has the new bus's
    // settings.
    if (target != previousTarget_) {
        AdquireTarget();
        previousTarget_ = target;
        previousTargetId_ = target ? target->gameObject().GetInstanceID() : 0;
    }
    if (CameraKeyPressed()) NextCameraMode();
    if (mode != previousMode_) {
        if (!ModeObject(mode)) {
            // A number outside the table would index past it: keep the view that runs.
            eng::Log::Error(
                "CameraController: camera mode " + std::to_string(static_cast<int>(mode)) +
                " does not exist; keeping mode " + std::to_string(static_cast<int>(previousMode_)));
            // Restoring the number also keeps the error from being logged again every frame.
            mode = previousMode_;
        } else {
            CopyOrbitSettings();
            // The mode field already holds the new number here, so the view to close is the
            // remembered one.
            modes_[static_cast<size_t>(previousMode_)]->Deactivate(*rig_, target);
            pkg::VehicleCameraMode* next = modes_[static_cast<size_t>(mode)];
            next->Activate(*rig_, target);
            next->Reset(*rig_, target);
            previousMode_ = mode;
        }
    }
    if (mode == Orbit) CopyOrbitSettings();
    modes_[static_cast<size_t>(mode)]->Step(*rig_, target);
}

void CameraController::OnDisable() {
    if (!active_ || !rig_) return;
    active_ = false;
    // Closes the mode that was really activated; the mode field may have been rewritten since the
    // last LateUpdate.
    modes_[static_cast<size_t>(previousMode_)]->Deactivate(*rig_, LivePlayer());
}

}  // namespace trayek

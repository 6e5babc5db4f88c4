// The showroom orbit camera.
#include "game/camera/CameraMenu.h"

#include "engine/core/Input.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

namespace trayek {

namespace {
// Orbits the camera around `target` from touch input, keeping a yaw, a pitch and a speed for both.
// Update records whether a pointer is over the interface, and LateUpdate uses that flag to ignore
// drags and pinches. LateUpdate turns a drag into speed, moves the angles by it, places the camera
// and then damps the speed, so the orbit coasts after the finger lifts.
constexpr float kDragScale = 0.05f;
// Any pinch at all aims at the nearest zoom limit.
constexpr float kPinchScale = 100000.0f;
constexpr float kMinPitch = 0.0f;
constexpr float kMaxPitch = 50.0f;
}  // namespace

void CameraMenu::Register() {
    eng::Reflect<CameraMenu>("CameraMenu")
        .Field("target", &CameraMenu::target)
        .Field("distance", &CameraMenu::distance)
        .Field("distanceMin", &CameraMenu::distanceMin)
        .Field("distanceMax", &CameraMenu::distanceMax)
        .Field("smoothTime", &CameraMenu::smoothTime)
        .Field("rotationYAxis", &CameraMenu::rotationYAxis)
        .Field("rotationXAxis", &CameraMenu::rotationXAxis)
        .Field("velocityX", &CameraMenu::velocityX)
        .Field("velocityY", &CameraMenu::velocityY)
        .Field("AutoRotate", &CameraMenu::AutoRotate)
        .Field("orbitingSpeed", &CameraMenu::orbitingSpeed)
        .Field("uiBlocking", &CameraMenu::uiBlocking)
        .Method("ResetValues", &CameraMenu::ResetValues);
}

void CameraMenu::Start() {
    const eng::Vec3 angles = transform().eulerAngles();
    rotationYAxis = angles.y;
    rotationXAxis = angles.x;
    // Starting the eased value at the wanted one avoids a zoom on the first frames.
    easedDistance_ = distance;
    // LateUpdate sets the rotation itself, so physics must not turn the body as well.
    if (auto* body = GetComponent<eng::Rigidbody>())
        body->constraints |= eng::RigidbodyConstraints::FreezeRotation;
    eventSystem_ = eng::UiSystem::Current();
}

// Leaves both distances alone, so the zoom carries on from where it was.
void CameraMenu::ResetValues() {
    const eng::Vec3 angles = transform().eulerAngles();
    rotationYAxis = angles.y;
    rotationXAxis = angles.x;
    velocityX = velocityY = 0.0f;
}

void CameraMenu::Update() {
    if (!eventSystem_) return;
    uiBlocking = eventSystem_->IsPointerOverGameObject(eng::kMousePointerId) ||
                 eventSystem_->IsPointerOverGameObject(0) ||
                 eventSystem_->IsPointerOverGameObject(1) ||
                 eventSystem_->IsPointerOverGameObject(2);
}

void CameraMenu::LateUpdate() {
    if (!target) return;
    const float dt = eng::Time::deltaTime();
    // Clamped to 1 so that a long frame cannot overshoot: 0.6 s at rate 2 gives 1.2, used as 1.
    const float ease = eng::math::Clamp01(dt * smoothTime);
    const int touches = eng::Input::touchCount();

    if (touches == 1 && !uiBlocking) {
        const eng::Touch t = eng::Input::GetTouch(0);
        // The 0.001 prevents a division by zero. With both times at 0.016 s the scale is about
        // 0.047, so a drag of 10 adds 0.47 degrees per frame.
        const float scale = dt / (t.deltaTime + 0.001f) * kDragScale;
        velocityX += t.deltaPosition.x * scale;
        velocityY += t.deltaPosition.y * scale;
    }
    if (touches == 2 && !uiBlocking) {
        const eng::Touch a = eng::Input::GetTouch(0);
        const eng::Touch b = eng::Input::GetTouch(1);
        // Subtracting each finger's movement recovers the previous gap. Spreading fingers make
        // `now` larger, which aims at distanceMin; an unchanged gap leaves an in-range distance as
        // it is.
        const float before =
            glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        const float now = glm::length(a.position - b.position);
        const float wanted =
            eng::math::Clamp(distance + (before - now) * kPinchScale, distanceMin, distanceMax);
        distance += (wanted - distance) * ease;
    }

    rotationYAxis += velocityX;
    rotationXAxis = eng::math::Clamp(rotationXAxis - velocityY, kMinPitch, kMaxPitch);
    const eng::Quat orbit = eng::math::Euler(rotationXAxis, rotationYAxis, 0.0f);

    easedDistance_ += (distance - easedDistance_) * ease;
    transform().SetPositionAndRotation(
        target->position() + eng::math::Rotate(orbit, eng::Vec3(0.0f, 0.0f, -easedDistance_)),
        orbit);

    // The blend toward orbitingSpeed is followed by the damping below, so circling settles at
    // roughly half of it when `ease` is small.
    if (AutoRotate) velocityX += (orbitingSpeed - velocityX) * ease;
    velocityX *= 1.0f - ease;
    velocityY *= 1.0f - ease;
}

}  // namespace trayek

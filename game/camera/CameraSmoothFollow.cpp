// The chase camera mode.
#include "game/camera/CameraSmoothFollow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace trayek {

namespace {
// Trails the target by estimating its travel direction from successive positions and easing the
// rig's yaw toward it. Reset seeds the estimate that Step then carries from frame to frame, while
// SetViewConfig supplies the distance, height and mirrors. Activate hides those mirrors and sets
// the field of view on the camera that Initialize found.
constexpr float kFieldOfView = 40.0f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kStandingSpeed = 1.0f;  // m/s; at or below it the travel direction is kept
}  // namespace

void CameraSmoothFollow::Register() {
    eng::ReflectStruct<CameraSmoothFollow>()
        .Field("distance", &CameraSmoothFollow::distance)
        .Field("height", &CameraSmoothFollow::height)
        .Field("viewHeightRatio", &CameraSmoothFollow::viewHeightRatio)
        .Field("heightDamping", &CameraSmoothFollow::heightDamping)
        .Field("rotationDamping", &CameraSmoothFollow::rotationDamping)
        .Field("followVelocity", &CameraSmoothFollow::followVelocity)
        .Field("velocityDamping", &CameraSmoothFollow::velocityDamping);
}

eng::GameObject* CameraSmoothFollow::Spion() const {
    eng::Transform* t = spion_.get();
    return t ? &t->gameObject() : nullptr;
}

void CameraSmoothFollow::SetViewConfig(const pkg::VehicleViewConfig& view) {
    distance = view.viewDistance;
    height = view.viewHeight;
    spion_ = eng::Ref<eng::Transform>(view.mirrors ? &view.mirrors->transform() : nullptr);
}

void CameraSmoothFollow::Initialize(eng::Transform& rig) {
    camera_ = eng::Ref<eng::Camera>(FindCamera(rig));
}

void CameraSmoothFollow::Activate(eng::Transform& /*rig*/, eng::Transform* /*target*/) {
    ShowMirrors(Spion(), false);
    if (eng::Camera* cam = camera_.get()) cam->fieldOfView = kFieldOfView;
}

// Seeds the velocity along the heading so that a standing bus already has a direction, and takes
// the current position so that the next Step does not read an earlier jump as speed. The rig
// itself is not moved here.
void CameraSmoothFollow::Reset(eng::Transform& /*rig*/, eng::Transform* target) {
    if (!target) return;
    lastPosition_ = target->position();
    smoothedVelocity_ = target->forward() * 2.0f;
    targetAngle_ = target->eulerAngles().y;
}

void CameraSmoothFollow::Step(eng::Transform& rig, eng::Transform* target) {
    if (!target) return;
    const float dt = eng::Time::deltaTime();
    const eng::Vec3 position = target->position();

    // A paused frame (no time passed) says nothing about the speed: the estimate stays at rest.
    float vx = 0.0f, vz = 0.0f;
    if (dt > 0.0f) {
        vx = (position.x - lastPosition_.x) / dt;
        vz = (position.z - lastPosition_.z) / dt;
    }
    // Updated even when standing or paused, so the next difference spans one step only.
    lastPosition_ = position;
    if (std::sqrt(vx * vx + vz * vz) > kStandingSpeed) {
        // With a damping of 5 and a 0.02 s frame, a tenth of the gap to the measured velocity is
        // closed.
        smoothedVelocity_ += (eng::Vec3(vx, 0.0f, vz) - smoothedVelocity_) *
                             eng::math::Clamp01(velocityDamping * dt);
        // With x first, travel along +z gives 0 degrees and along +x gives 90, matching yaw.
        targetAngle_ = std::atan2(smoothedVelocity_.x, smoothedVelocity_.z) * kDegreesPerRadian;
    }
    if (!followVelocity) targetAngle_ = target->eulerAngles().y;

    const float wantedHeight = position.y + height;
    const float currentYaw = rig.eulerAngles().y;
    const float currentHeight = rig.position().y;

    // Takes the shorter way round: from 10 to 350 the difference is 340, which becomes -20.
    float turn = eng::math::Repeat(targetAngle_ - currentYaw, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    const float yaw = currentYaw + turn * eng::math::Clamp01(rotationDamping * dt);
    // The height blend is per frame, not per second: with a factor of 1 or more it follows at once.
    const float newHeight =
        currentHeight + (wantedHeight - currentHeight) * eng::math::Clamp01(heightDamping);

    eng::Vec3 place =
        position -
        eng::math::Rotate(eng::math::Euler(0.0f, yaw, 0.0f), eng::math::kForward) * distance;
    place.y = newHeight;
    // The position goes first because LookAt aims from where the rig stands. With height 5 and
    // ratio 0.5 it aims 2.5 above the bus root.
    rig.SetPosition(place);
    rig.LookAt(position + eng::math::kUp * (height * viewHeightRatio));
}

}  // namespace trayek

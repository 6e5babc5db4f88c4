// The touch-orbit camera mode.
#include "packages/vehicle/OrbitCameraMode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "packages/vehicle/VehiclePhysics.h"

namespace pkg {

using namespace eng;

// Orbits the camera around a point above the bus, from touch drags, pinches and the mouse wheel.
// Yaw, pitch and the wanted distance persist between steps; each Step updates them from input,
// limits the distance, shortens it for obstacles and then places the rig. Initialize takes the
// starting angles from the rig, and Reset finds the vehicle whose colliders the obstacle test
// ignores.
void OrbitCameraMode::Register() {
    ReflectStruct<OrbitCameraMode>()
        .Field("distance", &OrbitCameraMode::distance)
        .Field("minDistance", &OrbitCameraMode::minDistance)
        .Field("maxDistance", &OrbitCameraMode::maxDistance)
        .Field("fieldOfView", &OrbitCameraMode::fieldOfView)
        .Field("orbitSpeed", &OrbitCameraMode::orbitSpeed)
        .Field("minPitch", &OrbitCameraMode::minPitch)
        .Field("maxPitch", &OrbitCameraMode::maxPitch)
        .Field("pivotHeight", &OrbitCameraMode::pivotHeight)
        .Field("scrollZoom", &OrbitCameraMode::scrollZoom)
        .Field("cameraCollisions", &OrbitCameraMode::cameraCollisions)
        .Field("collisionMask", &OrbitCameraMode::collisionMask)
        .Field("collisionPadding", &OrbitCameraMode::collisionPadding);
}

GameObject* OrbitCameraMode::mirrors() const {
    Transform* t = mirrors_.get();
    return t ? &t->gameObject() : nullptr;
}

void OrbitCameraMode::SetViewConfig(const VehicleViewConfig& view) {
    distance = view.viewDistance;
    mirrors_ = Ref<Transform>(view.mirrors ? &view.mirrors->transform() : nullptr);
}

void OrbitCameraMode::Initialize(Transform& rig) {
    camera_ = Ref<Camera>(FindCamera(rig));
    const Vec3 angles = rig.eulerAngles();
    yaw_ = angles.y;
    // Euler angles may come as 0..360, so a slight upward tilt of 350 is read as -10 before the
    // limits apply, giving -5 by default.
    pitch_ = std::clamp(angles.x > 180.0f ? angles.x - 360.0f : angles.x, minPitch, maxPitch);
}

void OrbitCameraMode::Activate(Transform& /*rig*/, Transform* /*target*/) {
    ShowMirrors(mirrors(), false);
    if (Camera* cam = camera_.get()) cam->fieldOfView = fieldOfView;
    // Forgetting the fingers means those still down are judged afresh on the next step.
    fingers_.clear();
}

void OrbitCameraMode::Reset(Transform& /*rig*/, Transform* target) {
    vehicle_ = Ref<VehiclePhysics>(
        target ? target->gameObject().GetComponentInParent<VehiclePhysics>() : nullptr);
}

void OrbitCameraMode::ReadTouches() {
    const UiSystem* ui = UiSystem::Current();
    auto overControl = [&](const Touch& t) {
        if (isOverControl) return isOverControl(t);
        return ui && ui->IsPointerOverGameObject(t.fingerId);
    };
    // A finger is judged once, where it first shows up: one that went down on a control (the
    // steering wheel, a pedal) stays out of the orbit even when it slides off the control.
    std::vector<Touch> usable;
    std::unordered_map<int, bool> seen;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        auto known = fingers_.find(t.fingerId);
        // Began forces a new judgement even for a known id, since ids are reused by later touches.
        const bool ignored = t.phase == TouchPhase::Began || known == fingers_.end()
                                 ? overControl(t)
                                 : known->second;
        // Lifted fingers are left out of the new map, so their verdict does not outlive the touch.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        seen[t.fingerId] = ignored;
        if (!ignored) usable.push_back(t);
    }
    fingers_ = std::move(seen);
    if (usable.size() == 1) {
        const Touch& t = usable[0];
        if (t.phase == TouchPhase::Moved) {
            yaw_ = math::WrapAngle360(yaw_ + t.deltaPosition.x * orbitSpeed);
            // Pitch falls as y grows: at 0.3 degrees per pixel, a 50-pixel move takes 15 degrees
            // to 0. Yaw wraps instead of stopping at a limit.
            pitch_ = std::clamp(pitch_ - t.deltaPosition.y * orbitSpeed, minPitch, maxPitch);
        }
    } else if (usable.size() >= 2) {
        const Touch& a = usable[0];
        const Touch& b = usable[1];
        const float span = glm::length(a.position - b.position);
        // Last frame's finger gap, rebuilt from the deltas. A gap growing from 100 to 200 pixels
        // halves the distance; gaps of a pixel or less are skipped to keep the ratio sane.
        const float before =
            glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        // Fingers moving apart bring the camera closer, as a picture grows under a pinch.
        if (span > 1.0f && before > 1.0f) distance *= before / span;
    }
}

float OrbitCameraMode::AvoidObstacles(const Vec3& pivot, const Vec3& back, float wanted,
                                      Transform* target) const {
    const VehiclePhysics* bus = vehicle_.get();
    // Without a vehicle, the target's topmost parent stands for the bus.
    const Transform& busRoot = bus ? bus->transform() : target->root();
    for (const RaycastHit& hit :
         Physics::RaycastAll(pivot, back, wanted, collisionMask, QueryTriggerInteraction::Ignore)) {
        if (!hit.collider || hit.collider->transform().IsChildOf(busRoot)) continue;
        // A hit at 6 m gives 5.7 with the default padding; the floor of zero keeps a very close
        // hit from putting the camera on the far side of the pivot.
        return std::max(0.0f, hit.distance - collisionPadding);
    }
    return wanted;
}

void OrbitCameraMode::Step(Transform& rig, Transform* target) {
    if (!target) return;
    ReadTouches();
    if (Engine* engine = Engine::CurrentOrNull()) {
        const float scroll = engine->input().mouseScroll();
        // One unit of scroll takes 10 m to 9 m. The 0.1 floor keeps a large scroll from making the
        // distance zero or negative.
        if (scroll != 0.0f) distance *= std::max(0.1f, 1.0f - scroll * scrollZoom);
    }
    // Clamped after both pinch and scroll, so neither can leave the range.
    distance = std::clamp(distance, minDistance, maxDistance);

    const Quat rotation = math::Euler(pitch_, yaw_, 0.0f);
    const Vec3 pivot = target->position() + Vec3(0.0f, pivotHeight, 0.0f);
    const Vec3 back = math::Rotate(rotation, math::kBack);
    // The shortened distance is stored apart from the wanted one, so the camera returns to its
    // chosen range once the obstacle is gone.
    viewDistance_ = cameraCollisions ? AvoidObstacles(pivot, back, distance, target) : distance;
    rig.SetPositionAndRotation(pivot + back * viewDistance_, rotation);
}

}  // namespace pkg

// The cinematic camera mode.
#include "game/camera/CameraCinematic.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/common/CinematicViewpoints.h"

namespace trayek {

// Stands the rig at a roadside viewpoint and turns it toward the bus. Activation walks the
// viewpoint hierarchy once into a list of references that read as null when their object is gone;
// each step then searches that list for the nearest live entry, moves the rig there, aims it and
// eases the field of view. Viewpoints switched on or loaded later join the list at the next
// activation.
void CameraCinematic::Register() {
    eng::ReflectStruct<CameraCinematic>().Field("gameManager", &CameraCinematic::gameManager);
}

eng::GameObject* CameraCinematic::Spion() const {
    eng::Transform* t = spion_.get();
    return t ? &t->gameObject() : nullptr;
}

std::vector<eng::Transform*> CameraCinematic::viewpoints() const {
    std::vector<eng::Transform*> out;
    for (const auto& v : viewpoints_)
        if (eng::Transform* t = v.get()) out.push_back(t);
    return out;
}

void CameraCinematic::SetViewConfig(const pkg::VehicleViewConfig& view) {
    spion_ = eng::Ref<eng::Transform>(view.mirrors ? &view.mirrors->transform() : nullptr);
}

void CameraCinematic::Initialize(eng::Transform& rig) {
    camera_ = eng::Ref<eng::Camera>(FindCamera(rig));
}

// Goes depth first and adds a parent before its children, so the list keeps hierarchy order, on
// which ties in the nearest search depend.
void CameraCinematic::Collect(eng::Transform& parent) {
    for (eng::Transform* child : parent.children()) {
        // A switched-off viewpoint hides everything below it as well.
        if (!child->gameObject().activeInHierarchy()) continue;
        viewpoints_.emplace_back(child);
        Collect(*child);
    }
}

void CameraCinematic::Activate(eng::Transform& /*rig*/, eng::Transform* /*target*/) {
    ShowMirrors(Spion(), false);
    viewpoints_.clear();
    eng::GameObject* parent = gameManager ? gameManager->CinematicViewpointParent() : nullptr;
    cinematicParent_ = eng::Ref<eng::Transform>(parent ? &parent->transform() : nullptr);
    // With no active parent the list stays empty, and the steps keep using the last chosen
    // viewpoint while it lives.
    if (eng::Transform* p = cinematicParent_.get(); p && p->gameObject().activeInHierarchy())
        Collect(*p);
}

eng::Transform* CameraCinematic::GetClosestCameraPosition(const eng::Transform& target) {
    float best = std::numeric_limits<float>::infinity();
    const eng::Vec3 at = target.position();
    for (const auto& v : viewpoints_) {
        eng::Transform* t = v.get();
        if (!t) continue;  // its tile was unloaded
        const eng::Vec3 d = t->position() - at;
        const float squared = glm::dot(d, d);
        if (squared < best) {
            best = squared;
            closest_ = v;
        }
    }
    return closest_.get();
}

// Stays at 40 degrees up to 70 metres and widens toward 60 beyond: at 140 metres nearness is 0.5,
// which gives 50.
float CameraCinematic::WantedFieldOfView(float distance) {
    // At the rig's own position (distance 0) the ratio is unbounded and the minimum applies.
    const float nearness = distance > 0.0f ? std::min(70.0f / distance, 1.0f) : 1.0f;
    return 60.0f - 20.0f * nearness;
}

void CameraCinematic::Step(eng::Transform& rig, eng::Transform* target) {
    if (!target) return;
    eng::Transform* view = GetClosestCameraPosition(*target);
    if (!view) return;
    const eng::Vec3 at = target->position();
    rig.SetPosition(view->position());
    rig.LookAt(at);
    if (eng::Camera* cam = camera_.get()) {
        const float wanted = WantedFieldOfView(eng::math::Distance(rig.position(), at));
        // Closes a share of the gap equal to the frame's seconds: at 0.02 s, a gap of 10 degrees
        // shrinks by 0.2. The clamp keeps a frame longer than a second from overshooting.
        cam->fieldOfView +=
            (wanted - cam->fieldOfView) * eng::math::Clamp01(eng::Time::unscaledDeltaTime());
    }
}

}  // namespace trayek

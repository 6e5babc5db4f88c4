// The minimap camera's pose above the bus.
#include "game/camera/CameraMinimap.h"

#include "engine/core/Reflect.h"
#include "game/common/Tags.h"

namespace trayek {

namespace {
// The offset is along the world axes, whatever way the bus faces.
const eng::Vec3 kOffset{5.0f, 30.0f, 0.0f};
constexpr float kPitch = 55.0f;
}  // namespace

void CameraMinimap::Register() {
    eng::Reflect<CameraMinimap>("CameraMinimap");
}

eng::GameObject* CameraMinimap::player() const {
    eng::Transform* t = player_.get();
    return t ? &t->gameObject() : nullptr;
}

void CameraMinimap::Start() {
    eng::GameObject* bus = eng::GameObject::FindWithTag(tag::Player);
    player_ = eng::Ref<eng::Transform>(bus ? &bus->transform() : nullptr);
}

void CameraMinimap::Update() {
    eng::Transform* bus = player_.get();
    if (!bus) return;
    const float yaw = bus->eulerAngles().y;  // already in [0, 360)
    transform().SetPositionAndRotation(bus->position() + kOffset,
                                       eng::math::Euler(kPitch, yaw, 0.0f));
}

}  // namespace trayek

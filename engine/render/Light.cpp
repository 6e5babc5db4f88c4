// Lights register with the render system while enabled.
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// Ties a light to the render system while it is enabled, and registers its fields by name for
// reflection. OnEnable finds the system through the game object's engine and keeps it in system_,
// so that OnDisable removes the light from the same one; both do nothing more when there is none.
Vec3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    system_ = RenderSystem::Of(gameObject().engine());
    if (system_) system_->AddLight(this);
}

void Light::OnDisable() {
    if (system_) system_->RemoveLight(this);
    system_ = nullptr;
}

template <>
inline const std::vector<std::string>& EnumNames<LightType>() {
    // The order must follow the enumerators: LightType::Point is 1, and so is "Point" here.
    static const std::vector<std::string> names{"Directional", "Point", "Spot"};
    return names;
}
template <>
inline const std::vector<std::string>& EnumNames<LightShadows>() {
    static const std::vector<std::string> names{"None", "Hard", "Soft"};
    return names;
}

void Light::Register() {
    Reflect<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("cullingMask", &Light::cullingMask);
}

}  // namespace eng

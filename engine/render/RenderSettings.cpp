// The render settings of the current engine.
#include "engine/render/RenderSettings.h"

#include "engine/core/Reflect.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// Gives access to the current engine's render settings and lets a scene component fill them in
// when it wakes. Get returns a reference, so callers change the render system's own state, and
// what was written to the static fallback is not carried into a system created later.
RenderSettingsState& RenderSettings::Get() {
    if (RenderSystem* s = RenderSystem::Current()) return s->settings();
    static RenderSettingsState fallback;
    return fallback;
}

void SceneRenderSettings::Awake() {
    RenderSettingsState& s = RenderSettings::Get();
    s.ambientLight = ambientLight;
    // A null skybox or sun leaves the one already set in place, while the ambient colour and the
    // fog values are overwritten.
    if (skybox) s.skybox = skybox;
    s.fog = fog;
    s.fogMode = fogMode;
    s.fogColor = fogColor;
    s.fogDensity = fogDensity;
    s.fogStartDistance = fogStartDistance;
    s.fogEndDistance = fogEndDistance;
    if (sun) s.sun = sun;
}

template <>
inline const std::vector<std::string>& EnumNames<FogMode>() {
    // The names stand in the order of the FogMode enumerators, so a new mode needs its name at the
    // same position.
    static const std::vector<std::string> names{"Linear", "Exponential", "ExponentialSquared"};
    return names;
}

void SceneRenderSettings::Register() {
    Reflect<SceneRenderSettings>("SceneRenderSettings")
        .Field("ambientLight", &SceneRenderSettings::ambientLight)
        .Field("skybox", &SceneRenderSettings::skybox)
        .Field("fog", &SceneRenderSettings::fog)
        .Field("fogMode", &SceneRenderSettings::fogMode)
        .Field("fogColor", &SceneRenderSettings::fogColor)
        .Field("fogDensity", &SceneRenderSettings::fogDensity)
        .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
        .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
        .Field("sun", &SceneRenderSettings::sun);
}

}  // namespace eng

// Scene lighting that is not a light: the ambient colour, the sky backdrop, fog and the sun.
// Game code reads and writes it through the static RenderSettings facade (current engine).
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace eng {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettingsState {
    Color ambientLight{0.4f, 0.42f, 0.45f, 1.0f};
    float ambientIntensity = 1.0f;
    std::shared_ptr<Material> skybox;  // a "Skybox/Procedural" material; null: the clear colour
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.7f, 0.75f, 0.8f, 1.0f};
    float fogDensity = 0.002f;
    float fogStartDistance = 100.0f;
    float fogEndDistance = 1500.0f;
    /// The light that shines as the sun; null: the brightest enabled directional light.
    Light* sun = nullptr;
};

class RenderSettings {
  public:
    /// The current engine's settings (a process-wide fallback when it has no render system).
    static RenderSettingsState& Get();
    static Color ambientLight() { return Get().ambientLight; }
    static void SetAmbientLight(const Color& c) { Get().ambientLight = c; }
    static std::shared_ptr<Material> skybox() { return Get().skybox; }
    static void SetSkybox(std::shared_ptr<Material> m) { Get().skybox = std::move(m); }
    static bool fog() { return Get().fog; }
    static void SetFog(bool on) { Get().fog = on; }
    static Light* sun() { return Get().sun; }
    static void SetSun(Light* l) { Get().sun = l; }
};

/// Scene data that sets the render settings when its object wakes (scene files cannot hold
/// settings otherwise).
class SceneRenderSettings : public Component {
  public:
    Color ambientLight{0.4f, 0.42f, 0.45f, 1.0f};
    std::shared_ptr<Material> skybox;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.7f, 0.75f, 0.8f, 1.0f};
    float fogDensity = 0.002f;
    float fogStartDistance = 100.0f;
    float fogEndDistance = 1500.0f;
    Light* sun = nullptr;

    void Awake() override;
    static void Register();
};

}  // namespace eng

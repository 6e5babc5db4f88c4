// The haze colour matches the sky's horizon so that the far end of the road fades into it.
#include "content/play/Sky.h"

#include "content/ModelKit.h"
#include "content/hud/HudArt.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace trayek::content {

// Finds the scene's directional light or makes one, gives it the daytime colour and strength, and
// points the new render settings at it. The search passes over destroyed objects and objects of
// other scenes.
eng::Light* FindSceneSun(ModelKit& kit) {
    for (const auto& o : kit.engine().objects()) {
        if (o->destroyed() || o->scene() != kit.scene()) continue;
        // The first match in the engine's object order wins. Only the type is tested, so a
        // disabled directional light counts too.
        for (eng::Light* light : o->GetComponents<eng::Light>())
            if (light->type == eng::LightType::Directional) return light;
    }
    return nullptr;
}

void BuildSky(ModelKit& kit) {
    eng::Light* sun = FindSceneSun(kit);
    if (!sun) {
        eng::GameObject* o = kit.Empty("Matahari", nullptr, {0, 50, 0}, {50, -30, 0});
        sun = o->AddComponent<eng::Light>();
        sun->shadows = eng::LightShadows::Soft;
    }
    // Set on a found light as well, replacing the scene's own values; the soft shadows go only to
    // a light made here.
    sun->color = {1.0f, 0.96f, 0.9f, 1.0f};
    sun->intensity = 1.1f;

    eng::GameObject* sky = kit.Empty("Langit", nullptr);
    auto* settings = sky->AddComponent<eng::SceneRenderSettings>();
    settings->skybox = kit.Get<eng::Material>(hud::art::Sky);
    settings->ambientLight = {0.46f, 0.5f, 0.58f, 1.0f};
    settings->fog = true;
    settings->fogMode = eng::FogMode::ExponentialSquared;
    settings->fogColor = {0.78f, 0.85f, 0.93f, 1.0f};
    settings->fogDensity = 0.0011f;
    settings->sun = sun;
}

}  // namespace trayek::content

// The day and the sky belong to the driving scene, which stays loaded under the tiles; the
// roadside life of each place (lamps, flags, walkers, animals) is built into its tile.
#include "content/play/Ambience.h"

#include "content/DrivingScene.h"
#include "content/ModelKit.h"
#include "content/hud/HudArt.h"
#include "content/play/AmbienceAssets.h"
#include "content/play/Sky.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/ambience/CloudScript.h"
#include "game/ambience/DayAndNightControl.h"

namespace trayek::content {

void BuildAmbience(ModelKit& kit, const DrivingSceneLayout&) {
    using namespace asset;
    eng::GameObject* root = kit.Empty("Suasana", nullptr);

    eng::GameObject* cloud = kit.Empty(ambience::kClouds, root);
    cloud->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(CloudLayer));
    auto* cloudRenderer = cloud->AddComponent<eng::MeshRenderer>();
    cloudRenderer->SetSharedMaterial(kit.Get<eng::Material>(Clouds));
    cloudRenderer->castShadows = false;
    cloudRenderer->receiveShadows = false;
    cloud->AddComponent<CloudScript>();

    auto* day = kit.Empty(ambience::kDayAndNight, root)->AddComponent<DayAndNightControl>();
    day->directionalLight = FindSceneSun(kit);
    day->skyboxMaterial = kit.Get<eng::Material>(hud::art::Sky);
    day->Cloud = cloud;
    // A drive starts late in the morning, and a day lasts a quarter of an hour.
    day->currentTime = 0.39f;
    day->SecondsInAFullDay = 900.0f;
    day->morning = {0.5f, 0.44f, 0.42f, 1.0f};
    day->noon = {0.46f, 0.5f, 0.58f, 1.0f};
    day->afternoon = {0.52f, 0.45f, 0.37f, 1.0f};
    day->evening = {0.26f, 0.21f, 0.27f, 1.0f};
    day->night = {0.06f, 0.07f, 0.13f, 1.0f};
}

}  // namespace trayek::content

// The driving scene's objects. Spawn points face along the road; the trip controller places the
// bus, the origin stop and the finish gate at the stored cities' points.
#include "content/DrivingScene.h"

#include <string>

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/frontend/LoadingScreen.h"
#include "content/play/Ambience.h"
#include "content/play/PlayView.h"
#include "content/play/RoadGraph.h"
#include "content/play/TrafficRoad.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/scene/Template.h"
#include "game/ads/Config.h"
#include "game/autopilot/Autopilot.h"
#include "game/common/SndPlayer.h"
#include "game/common/Tags.h"
#include "game/frontend/ContentManager.h"
#include "game/trip/GameManager.h"

namespace trayek::content {

float CitySpawnZ(const DrivingSceneLayout& layout, int city) {
    return layout.cityGap * static_cast<float>(city - 1);
}

namespace {

void BuildRoad(ModelKit& kit, const DrivingSceneLayout& layout) {
    using namespace asset;
    const float midZ = 0.5f * layout.roadLength - 100.0f;
    eng::GameObject* road = kit.Empty("Jalan", nullptr, {layout.roadX, 0, midZ});
    auto* surface = road->AddComponent<eng::BoxCollider>();
    surface->center = eng::Vec3(0.0f, -0.5f, 0.0f);  // the top face is the road at y = 0
    surface->size = eng::Vec3(14.0f, 1.0f, layout.roadLength);
    surface->friction = 0.9f;
    kit.Solid("PermukaanJalan", road, Plane, Road, {0, 0.0f, 0}, {14.0f, 1.0f, layout.roadLength});
    kit.Solid("MarkaTengah", road, Box, Marking, {0, 0.005f, 0}, {0.15f, 0.01f, layout.roadLength});
    for (float side : {-1.0f, 1.0f})
        kit.Solid("MarkaTepi", road, Box, Marking, {side * 6.6f, 0.005f, 0},
                  {0.15f, 0.01f, layout.roadLength});
    kit.Solid("Rumput", nullptr, Plane, Grass, {layout.roadX, -0.02f, midZ},
              {400.0f, 1.0f, layout.roadLength});
}

eng::GameObject* Group(ModelKit& kit, const char* name, eng::GameObject* parent) {
    eng::GameObject* o = kit.Empty(name, parent);
    o->SetActive(false);  // the trip controller switches on the chosen one
    return o;
}

// Guard rails along both edges of the road, a post every 50 m.
eng::GameObject* BuildBarriers(ModelKit& kit, const DrivingSceneLayout& layout) {
    using namespace asset;
    const float midZ = 0.5f * layout.roadLength - 100.0f;
    eng::GameObject* barriers = kit.Empty("Pembatas", nullptr, {layout.roadX, 0, midZ});
    for (float side : {-1.0f, 1.0f}) {
        eng::GameObject* rail = kit.Solid(side < 0 ? "RelKiri" : "RelKanan", barriers, Box, Trim,
                                          {side * 7.6f, 0.6f, 0}, {0.1f, 0.3f, layout.roadLength});
        rail->AddComponent<eng::BoxCollider>();
        for (float z = -0.5f * layout.roadLength; z <= 0.5f * layout.roadLength; z += 50.0f)
            kit.Solid("Tiang", barriers, Box, Trim, {side * 7.65f, 0.35f, z}, {0.12f, 0.7f, 0.12f});
    }
    return barriers;
}

}  // namespace

void BuildDrivingScene(ModelKit& kit, const DrivingTemplates& templates,
                       const DrivingSceneLayout& layout) {
    eng::GameObject* sun = kit.Empty("Matahari", nullptr, {0, 50, 0}, {50, -30, 0});
    auto* light = sun->AddComponent<eng::Light>();
    light->shadows = eng::LightShadows::Soft;
    BuildRoad(kit, layout);

    eng::GameObject* trip = kit.Empty("GameManager", nullptr);
    trip->SetTag(tag::GameController);
    auto* gm = trip->AddComponent<GameManager>();
    gm->Vehicle = templates.buses;
    gm->finishObject = templates.finish;
    gm->PenumpangKiri = templates.stopKiri;
    gm->PenumpangKanan = templates.stopKanan;
    gm->lajurTraffic = LajurTraffic::LajurKiri;
    // The maker's pages that the finish dialog's social buttons open.
    gm->instagramUrl = "https://www.instagram.com/trayek.game/";
    gm->youtubeUrl = "https://www.youtube.com/@trayekgame";
    eng::GameObject** spawns[] = {&gm->Spawn1, &gm->Spawn2, &gm->Spawn3, &gm->Spawn4,
                                  &gm->Spawn5, &gm->Spawn6, &gm->Spawn7, &gm->Spawn8};
    eng::GameObject* points = kit.Empty("TitikKota", nullptr);
    for (int city = 1; city <= 8; ++city)
        *spawns[city - 1] =
            kit.Empty("Spawn" + std::to_string(city), points,
                      {layout.roadX + layout.laneOffset, 0.0f, CitySpawnZ(layout, city)});
    gm->Spawnpoint = gm->Spawn1;
    gm->finishPoint = gm->Spawn2;
    // Content groups kept off in the stored scene; they come on when the scene runs.
    auto* content = kit.Empty("Konten", nullptr)->AddComponent<ContentManager>();
    content->Pembatas = BuildBarriers(kit, layout);
    content->Pembatas->SetActive(false);
    content->Traffic = kit.Empty("Traffic", nullptr);
    content->Traffic->SetActive(false);
    gm->TrafficLow = Group(kit, "TrafficLow", content->Traffic);
    gm->TrafficMedium = Group(kit, "TrafficMedium", content->Traffic);
    gm->TrafficHight = Group(kit, "TrafficHight", content->Traffic);
    BuildTraffic(kit, *gm, templates.cars, layout);
    BuildRoadGraph(kit, layout);

    BuildPlayView(kit, *gm);
    // Off until the command line or the console engages it.
    kit.Empty("Autopilot", nullptr)->AddComponent<Autopilot>();
    BuildAmbience(kit, layout);

    // The driving scene's own rewarded advert finds its unit here when the scene runs on its own.
    FillAdsConfig(*kit.Empty("AdsConfig", nullptr)->AddComponent<Config>());

    eng::GameObject* sounds = kit.Empty("SndPlayer", nullptr);
    auto* source = sounds->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    auto* snd = sounds->AddComponent<SndPlayer>();
    snd->audioSource = source;
    snd->clickClip = kit.Get<eng::AudioClip>(asset::Click);
    snd->beepClip = kit.Get<eng::AudioClip>(asset::Beep);
    snd->engineStartClip = kit.Get<eng::AudioClip>(asset::EngineStart);
}

}  // namespace trayek::content

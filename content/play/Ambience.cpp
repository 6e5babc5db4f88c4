// Everything stands on the left of the road, where the first stop is placed for left-hand
// traffic, except a second walker across the road and the cows in the field on the right.
#include "content/play/Ambience.h"

#include <string>

#include "content/ContentAssets.h"
#include "content/DrivingScene.h"
#include "content/ModelKit.h"
#include "content/hud/HudArt.h"
#include "content/play/AmbienceAssets.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/ambience/BicycleRun.h"
#include "game/ambience/CattleController.h"
#include "game/ambience/CharacterWalk.h"
#include "game/ambience/CloudScript.h"
#include "game/ambience/DayAndNightControl.h"
#include "game/ambience/FlagAnimatedMesh.h"
#include "game/ambience/SapiWalk.h"
#include "game/ambience/WaypointManager.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"

namespace trayek::content {
namespace {

using eng::Vec3;

eng::Light* SceneSun(ModelKit& kit) {
    for (const auto& o : kit.engine().objects()) {
        if (o->destroyed() || o->scene() != kit.scene()) continue;
        for (eng::Light* light : o->GetComponents<eng::Light>())
            if (light->type == eng::LightType::Directional) return light;
    }
    return nullptr;
}

// A lamp post on the kerb leaning its head over the road; the lit part is switched by the day.
eng::GameObject* StreetLamp(ModelKit& kit, eng::GameObject* parent, int n, Vec3 at, float side) {
    using namespace asset;
    eng::GameObject* post =
        kit.Empty(std::string(ambience::kStreetLamp) + std::to_string(n), parent, at);
    kit.Solid("Tiang", post, Cylinder, LampPost, {0, 3.5f, 0}, {0.16f, 7.0f, 0.16f});
    kit.Solid("Lengan", post, Box, LampPost, {side * 0.9f, 6.95f, 0}, {1.8f, 0.1f, 0.1f});
    kit.Solid("Kap", post, Box, LampPost, {side * 1.7f, 6.85f, 0}, {0.6f, 0.12f, 0.3f});
    eng::GameObject* lit = kit.Empty("Nyala", post, {side * 1.7f, 6.7f, 0});
    kit.Solid("Cahaya", lit, Box, StreetLampGlow, Vec3(0.0f), {0.5f, 0.05f, 0.24f});
    auto* light = lit->AddComponent<eng::Light>();
    light->type = eng::LightType::Point;
    light->color = {1.0f, 0.82f, 0.55f, 1.0f};
    light->intensity = 1.6f;
    light->range = 16.0f;
    lit->SetActive(false);  // the day switches it on at dusk
    return lit;
}

eng::GameObject* Flag(ModelKit& kit, eng::GameObject* parent, int n, Vec3 at,
                      eng::Transform* frames) {
    using namespace asset;
    eng::GameObject* pole = kit.Empty("TiangBendera" + std::to_string(n), parent, at);
    kit.Solid("Tiang", pole, Cylinder, Trim, {0, 3.0f, 0}, {0.07f, 6.0f, 0.07f});
    kit.Solid("Ujung", pole, Sphere, Trim, {0, 6.05f, 0}, Vec3(0.14f));
    eng::GameObject* cloth =
        kit.Empty(std::string(ambience::kFlag) + std::to_string(n), pole, {0.04f, 4.9f, 0});
    cloth->AddComponent<eng::MeshFilter>()->SetMesh(
        kit.Get<eng::Mesh>((std::string(FlagFrame) + "0").c_str()));
    auto* r = cloth->AddComponent<eng::MeshRenderer>();
    r->SetSharedMaterial(kit.Get<eng::Material>(FlagCloth));
    auto* flag = cloth->AddComponent<FlagAnimatedMesh>();
    flag->meshContainerFBX = frames;
    flag->playSpeed = 14.0f;
    flag->playSpeedRandom = 3.0f;
    flag->randomSpeedLoop = true;
    flag->randomRotateY = true;  // each flag catches the wind from its own side
    return cloth;
}

// The flip-book: one child per frame holding its cloth shape; nothing here is drawn.
eng::Transform* FlagFrames(ModelKit& kit, eng::GameObject* parent) {
    eng::GameObject* container = kit.Empty("BenderaFrames", parent);
    for (int i = 0; i < asset::kFlagFrames; ++i) {
        const std::string name = asset::FlagFrame + std::to_string(i);
        kit.Empty(name, container)
            ->AddComponent<eng::MeshFilter>()
            ->SetMesh(kit.Get<eng::Mesh>(name.c_str()));
    }
    return &container->transform();
}

// A walker's path: the points in order, the last one (or every one) waiting `rest` seconds.
pkg::WaypointPath* Path(ModelKit& kit, eng::GameObject* parent, const std::string& name,
                        std::initializer_list<Vec3> points, float rest, bool restAtEach = false) {
    eng::GameObject* o = kit.Empty(name, parent);
    eng::GameObject* last = nullptr;
    int i = 0;
    for (const Vec3& p : points) {
        last = kit.Empty("Titik" + std::to_string(++i), o, p);
        if (restAtEach) last->AddComponent<pkg::Waypoint>()->waitSeconds = rest;
    }
    if (last && !restAtEach) last->AddComponent<pkg::Waypoint>()->waitSeconds = rest;
    return o->AddComponent<pkg::WaypointPath>();
}

eng::GameObject* Pedestrian(ModelKit& kit, eng::GameObject* parent, int n, const char* shirt,
                            pkg::WaypointPath* path, float speed) {
    using namespace asset;
    eng::GameObject* p = kit.Empty(std::string(ambience::kPedestrian) + std::to_string(n), parent,
                                   path->Point(0) ? path->Point(0)->position() : Vec3(0.0f));
    eng::GameObject* body = kit.Empty(kWalkerBody, p);
    kit.Solid("Kaki", body, Box, Trousers, {0, 0.42f, 0}, {0.34f, 0.84f, 0.24f});
    kit.Solid("Tubuh", body, Box, shirt, {0, 1.16f, 0}, {0.46f, 0.64f, 0.28f});
    kit.Solid("Kepala", body, Sphere, Skin, {0, 1.64f, 0}, Vec3(0.26f));
    auto* anim = p->AddComponent<eng::Animator>();
    eng::AnimatorState sit{"sit", kit.Get<eng::AnimationClip>(WalkerSit)};
    sit.exitState = "idle1";
    sit.exitTime = 4.0f;  // a rest on the kerb before getting up
    eng::AnimatorState run{"run", kit.Get<eng::AnimationClip>(WalkerRun)};
    run.exitState = "idle1";
    run.exitFade = 0.15f;
    anim->states = {eng::AnimatorState{"idle1", kit.Get<eng::AnimationClip>(WalkerIdle)},
                    eng::AnimatorState{"walk", kit.Get<eng::AnimationClip>(WalkerWalk)}, sit, run};
    anim->defaultState = "idle1";
    auto* voice = p->AddComponent<eng::AudioSource>();
    voice->playOnAwake = false;
    voice->spatialBlend = 1.0f;
    auto* follower = p->AddComponent<pkg::WaypointMover>();
    follower->path = path;
    follower->speed = speed;
    follower->loop = true;
    auto* walker = p->AddComponent<CharacterWalk>();
    walker->mover = follower;
    walker->sound = kit.Get<eng::AudioClip>(PassengerVoice);
    return p;
}

eng::GameObject* CowBody(ModelKit& kit, eng::GameObject* parent, int n, Vec3 at, float heading) {
    using namespace asset;
    eng::GameObject* cow =
        kit.Empty(std::string(ambience::kCow) + std::to_string(n), parent, at, {0, heading, 0});
    kit.Solid("Badan", cow, Box, CowHide, {0, 1.05f, 0}, {0.75f, 0.7f, 1.7f});
    kit.Solid("Belang", cow, Box, CowPatch, {0.3f, 1.15f, 0.2f}, {0.2f, 0.4f, 0.6f});
    for (float x : {-0.26f, 0.26f})
        for (float z : {-0.65f, 0.65f})
            kit.Solid("Kaki", cow, Box, CowHide, {x, 0.36f, z}, {0.14f, 0.72f, 0.14f});
    // The neck is the head's pivot; the clips pitch it down to graze and up to look round.
    eng::GameObject* head = kit.Empty(kAnimalHead, cow, {0, 1.25f, 0.85f});
    kit.Solid("Leher", head, Box, CowHide, {0, 0.0f, 0.25f}, {0.35f, 0.35f, 0.5f});
    kit.Solid("Muka", head, Box, CowPatch, {0, -0.05f, 0.6f}, {0.3f, 0.32f, 0.4f});
    return cow;
}

eng::GameObject* Cow(ModelKit& kit, eng::GameObject* parent, int n, Vec3 at, float heading) {
    using namespace asset;
    eng::GameObject* cow = CowBody(kit, parent, n, at, heading);
    auto* anim = cow->AddComponent<eng::Animator>();
    anim->states = {eng::AnimatorState{"makan", kit.Get<eng::AnimationClip>(CowGraze)},
                    eng::AnimatorState{"menoleh", kit.Get<eng::AnimationClip>(CowLook)}};
    auto* idle = cow->AddComponent<CattleController>();
    idle->animNames = {"makan", "makan", "menoleh"};  // grazing most of the time
    return cow;
}

// A cow wandering the field: it ambles from point to point and grazes at each.
eng::GameObject* WanderingCow(ModelKit& kit, eng::GameObject* parent, int n,
                              pkg::WaypointPath* path) {
    using namespace asset;
    // It starts a few steps short of its first point, on its way there.
    eng::GameObject* cow =
        CowBody(kit, parent, n, path->Point(0)->position() + Vec3(-2.0f, 0.0f, -3.0f), 30.0f);
    auto* anim = cow->AddComponent<eng::Animator>();
    eng::AnimatorState run{"run", kit.Get<eng::AnimationClip>(CowLook)};
    run.speed = 3.0f;
    anim->states = {eng::AnimatorState{"walk", kit.Get<eng::AnimationClip>(CowLook)},
                    eng::AnimatorState{"eat", kit.Get<eng::AnimationClip>(CowGraze)}, run};
    auto* follower = cow->AddComponent<pkg::WaypointMover>();
    follower->path = path;
    follower->speed = 0.6f;
    follower->turnSpeed = 60.0f;
    follower->loop = true;
    cow->AddComponent<SapiWalk>()->mover = follower;
    return cow;
}

// A cyclist on the far pavement, riding up and down it.
eng::GameObject* Cyclist(ModelKit& kit, eng::GameObject* parent, pkg::WaypointPath* path) {
    using namespace asset;
    eng::GameObject* bike = kit.Empty(ambience::kCyclist, parent, path->Point(0)->position());
    for (auto [name, z] : {std::pair{kFrontWheel, 0.55f}, {kRearWheel, -0.55f}}) {
        eng::GameObject* wheel = kit.Empty(name, bike, {0, 0.34f, z});
        kit.Solid("Ban", wheel, Cylinder, Tyre, Vec3(0.0f), {0.68f, 0.05f, 0.68f}, {0, 0, 90});
        kit.Solid("Jari", wheel, Box, Trim, Vec3(0.0f), {0.06f, 0.6f, 0.04f});
    }
    kit.Solid("Rangka", bike, Box, Finish, {0, 0.6f, 0}, {0.06f, 0.08f, 1.05f}, {-12, 0, 0});
    kit.Solid("Setang", bike, Box, Trim, {0, 0.95f, 0.5f}, {0.5f, 0.05f, 0.05f});
    eng::GameObject* rider = kit.Empty(kWalkerBody, bike, {0, 0.0f, -0.1f});
    kit.Solid("Kaki", rider, Box, Trousers, {0, 0.75f, 0.05f}, {0.3f, 0.5f, 0.24f}, {-30, 0, 0});
    kit.Solid("Tubuh", rider, Box, Shirt1, {0, 1.25f, 0.12f}, {0.42f, 0.6f, 0.26f}, {20, 0, 0});
    kit.Solid("Kepala", rider, Sphere, Skin, {0, 1.68f, 0.3f}, Vec3(0.25f));
    auto* anim = bike->AddComponent<eng::Animator>();
    eng::AnimatorState ride{"Take 001", kit.Get<eng::AnimationClip>(Pedalling)};
    eng::AnimatorState run{"run", kit.Get<eng::AnimationClip>(Pedalling)};
    run.speed = 2.0f;
    anim->states = {ride, eng::AnimatorState{"idle1", nullptr}, run};
    auto* follower = bike->AddComponent<pkg::WaypointMover>();
    follower->path = path;
    follower->speed = 4.0f;
    follower->turnSpeed = 120.0f;
    follower->loop = true;
    bike->AddComponent<BicycleRun>()->mover = follower;
    return bike;
}

}  // namespace

void BuildAmbience(ModelKit& kit, const DrivingSceneLayout& layout) {
    using namespace asset;
    const float x = layout.roadX, kerb = x - 7.6f;
    eng::GameObject* root = kit.Empty("Suasana", nullptr);

    eng::GameObject* cloud = kit.Empty(ambience::kClouds, root);
    cloud->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(CloudLayer));
    auto* cloudRenderer = cloud->AddComponent<eng::MeshRenderer>();
    cloudRenderer->SetSharedMaterial(kit.Get<eng::Material>(Clouds));
    cloudRenderer->castShadows = false;
    cloudRenderer->receiveShadows = false;
    cloud->AddComponent<CloudScript>();

    eng::GameObject* lamps = kit.Empty("LampuJalan", root);
    std::vector<eng::GameObject*> lit;
    for (int i = 0; i < ambience::kStreetLamps; ++i)
        lit.push_back(StreetLamp(kit, lamps, i + 1, {kerb, 0, -12.0f + 32.0f * i}, 1.0f));

    auto* day = kit.Empty(ambience::kDayAndNight, root)->AddComponent<DayAndNightControl>();
    day->directionalLight = SceneSun(kit);
    day->skyboxMaterial = kit.Get<eng::Material>(hud::art::Sky);
    day->Cloud = cloud;
    day->streetLamps = lit;
    // A drive starts late in the morning, and a day lasts a quarter of an hour.
    day->currentTime = 0.39f;
    day->SecondsInAFullDay = 900.0f;
    day->morning = {0.5f, 0.44f, 0.42f, 1.0f};
    day->noon = {0.46f, 0.5f, 0.58f, 1.0f};
    day->afternoon = {0.52f, 0.45f, 0.37f, 1.0f};
    day->evening = {0.26f, 0.21f, 0.27f, 1.0f};
    day->night = {0.06f, 0.07f, 0.13f, 1.0f};

    eng::GameObject* flags = kit.Empty("Bendera", root);
    eng::Transform* frames = FlagFrames(kit, flags);
    for (int i = 0; i < ambience::kFlags; ++i)
        Flag(kit, flags, i + 1, {kerb - 1.5f - 2.2f * i, 0, 18.0f}, frames);

    // Walkers on the pavements beyond the stop, one each side, pacing up and down.
    eng::GameObject* people = kit.Empty("PejalanKaki", root);
    auto* pathLeft = Path(kit, people, "JalurPejalan1",
                          {{kerb - 0.8f, 0, -18.0f}, {kerb - 0.8f, 0, 40.0f}}, 4.0f);
    auto* pathRight =
        Path(kit, people, "JalurPejalan2", {{x + 8.4f, 0, 48.0f}, {x + 8.4f, 0, -6.0f}}, 3.0f);
    Pedestrian(kit, people, 1, Shirt2, pathLeft, 1.3f);
    Pedestrian(kit, people, 2, Shirt3, pathRight, 1.1f);
    auto* holder = kit.Empty("WaypointManager", people)->AddComponent<WaypointManager>();
    holder->waypoint1 = pathLeft;
    holder->waypoint2 = pathRight;

    eng::GameObject* field = kit.Empty("Padang", root);
    Cow(kit, field, 1, {x + 24.0f, 0, 30.0f}, 75.0f);
    Cow(kit, field, 2, {x + 27.5f, 0, 36.0f}, 200.0f);
    auto* pasture =
        Path(kit, field, "JalurSapi",
             {{x + 30.0f, 0, 10.0f}, {x + 36.0f, 0, 22.0f}, {x + 31.0f, 0, 44.0f}}, 6.0f, true);
    WanderingCow(kit, field, 3, pasture);
    auto* lane =
        Path(kit, people, "JalurSepeda", {{x + 9.6f, 0, -10.0f}, {x + 9.6f, 0, 110.0f}}, 2.0f);
    Cyclist(kit, people, lane);
    holder->waypoint3 = pasture;
    holder->waypoint4 = lane;
}

}  // namespace trayek::content

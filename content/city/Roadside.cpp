// The figures are boxes and spheres of the content library; their clips move one named part
// (the walker's body, the animal's head), so one clip serves every figure of a kind.
#include "content/city/Roadside.h"

#include <string>

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/city/CityAssets.h"
#include "content/play/Ambience.h"
#include "content/play/AmbienceAssets.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/ambience/BicycleRun.h"
#include "game/ambience/CattleController.h"
#include "game/ambience/CharacterWalk.h"
#include "game/ambience/ChickenController.h"
#include "game/ambience/FlagAnimatedMesh.h"
#include "game/ambience/GoatController.h"
#include "game/ambience/SapiWalk.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"

namespace trayek::content {
namespace {

using eng::Vec3;

// Draws `mesh` on `o` with one paint per slot.
void Wear(ModelKit& kit, eng::GameObject* o, const char* mesh,
          std::initializer_list<const char*> paints) {
    // The paints are appended in list order, so the first name colours the mesh's first slot and
    // so on; reordering a caller's list swaps the colours of the figure.
    o->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(mesh));
    auto* r = o->AddComponent<eng::MeshRenderer>();
    for (const char* p : paints) r->sharedMaterials.push_back(kit.Get<eng::Material>(p));
}

// Builds only what standing and wandering cows share, the body and the head on its own child. Cow
// and WanderingCow add their own Animator, since they need different state names for the same
// clips.
eng::GameObject* CowFigure(ModelKit& kit, eng::GameObject* parent, int n, Vec3 at, float heading) {
    using namespace asset;
    eng::GameObject* cow =
        kit.Empty(std::string(ambience::kCow) + std::to_string(n), parent, at, {0, heading, 0});
    Wear(kit, cow, asset::CowBody, {CowHide, CowPatch});
    // The neck is the head's pivot; the clips pitch it down to graze and up to look round.
    Wear(kit, kit.Empty(kAnimalHead, cow, {0, 1.25f, 0.85f}), CowHead, {CowHide, CowPatch});
    return cow;
}

}  // namespace

// Returns the cloth, not the pole, so moving the result shifts the cloth alone. Take `frames` from
// FlagFrames first; many flags can be given the same container, which keeps one set of frame
// objects for all of them.
eng::GameObject* Flag(ModelKit& kit, eng::GameObject* parent, int n, Vec3 at,
                      eng::Transform* frames) {
    using namespace asset;
    eng::GameObject* pole = kit.Empty("TiangBendera" + std::to_string(n), parent, at);
    // Centred at 3.0 and 6.0 tall, the pole runs from the ground to 6.0, where the ball at 6.05
    // caps it. A change of height has to move the centre, the ball and the cloth together.
    kit.Solid("Tiang", pole, Cylinder, Trim, {0, 3.0f, 0}, {0.07f, 6.0f, 0.07f});
    kit.Solid("Ujung", pole, Sphere, Trim, {0, 6.05f, 0}, Vec3(0.14f));
    eng::GameObject* cloth =
        kit.Empty(std::string(ambience::kFlag) + std::to_string(n), pole, {0.04f, 4.9f, 0});
    // The cloth starts with the mesh of frame 0, so it has a shape to draw before the flip-book
    // component first changes it.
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

eng::Transform* FlagFrames(ModelKit& kit, eng::GameObject* parent) {
    eng::GameObject* container = kit.Empty("BenderaFrames", parent);
    // The children are made in frame order, 0 up to kFlagFrames - 1, and each bears the name of
    // the mesh it holds. They get no MeshRenderer, which is what keeps the frames themselves out
    // of sight.
    for (int i = 0; i < asset::kFlagFrames; ++i) {
        const std::string name = asset::FlagFrame + std::to_string(i);
        kit.Empty(name, container)
            ->AddComponent<eng::MeshFilter>()
            ->SetMesh(kit.Get<eng::Mesh>(name.c_str()));
    }
    // The transform belongs to the container, so the pointer is good only while that object lives;
    // it must outlast the flags using it.
    return &container->transform();
}

// An empty list still yields a path, but one without points. Pedestrian copes with that, while
// WanderingCow and Cyclist read the first point unchecked and need a path with at least one.
pkg::WaypointPath* Path(ModelKit& kit, eng::GameObject* parent, const std::string& name,
                        std::initializer_list<Vec3> points, float rest, bool restAtEach) {
    eng::GameObject* o = kit.Empty(name, parent);
    eng::GameObject* last = nullptr;
    int i = 0;
    for (const Vec3& p : points) {
        // The counter rises before use, so three points become "Titik1", "Titik2" and "Titik3",
        // children of the path in the order given.
        last = kit.Empty("Titik" + std::to_string(++i), o, p);
        if (restAtEach) last->AddComponent<pkg::Waypoint>()->waitSeconds = rest;
    }
    // With three points and restAtEach false, only "Titik3" gets a Waypoint. With it true the loop
    // has already given the last point one, so this test keeps it from getting a second.
    if (last && !restAtEach) last->AddComponent<pkg::Waypoint>()->waitSeconds = rest;
    return o->AddComponent<pkg::WaypointPath>();
}

// Two layers move separately: the mover carries the root along the path, while the clips move the
// body child. Animating the root instead would set the clip against the mover.
eng::GameObject* Pedestrian(ModelKit& kit, eng::GameObject* parent, int n, const char* shirt,
                            pkg::WaypointPath* path, float speed) {
    using namespace asset;
    eng::GameObject* p = kit.Empty(std::string(ambience::kPedestrian) + std::to_string(n), parent,
                                   path->Point(0) ? path->Point(0)->position() : Vec3(0.0f));
    // The clips find the body by this name, so the child must keep it.
    eng::GameObject* body = kit.Empty(kWalkerBody, p);
    Wear(kit, body, PersonBody, {Trousers, shirt, Skin});
    auto* anim = p->AddComponent<eng::Animator>();
    // "sit" and "run" are passing states that lead back to "idle1" by themselves. The exit and
    // default states are given by name, so renaming "idle1" means changing all of those strings.
    eng::AnimatorState sit{"sit", kit.Get<eng::AnimationClip>(WalkerSit)};
    sit.exitState = "idle1";
    sit.exitTime = 4.0f;  // a rest on the kerb before getting up
    eng::AnimatorState run{"run", kit.Get<eng::AnimationClip>(WalkerRun)};
    run.exitState = "idle1";
    run.exitFade = 0.15f;
    anim->states = {eng::AnimatorState{"idle1", kit.Get<eng::AnimationClip>(WalkerIdle)},
                    eng::AnimatorState{"walk", kit.Get<eng::AnimationClip>(WalkerWalk)}, sit, run};
    anim->defaultState = "idle1";
    // The source stays silent at the start and is fully positional, so the voice comes from where
    // the walker stands. The clip is handed to CharacterWalk below, not set on the source here.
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

eng::GameObject* Cow(ModelKit& kit, eng::GameObject* parent, int n, Vec3 at, float heading) {
    using namespace asset;
    eng::GameObject* cow = CowFigure(kit, parent, n, at, heading);
    auto* anim = cow->AddComponent<eng::Animator>();
    anim->states = {eng::AnimatorState{"makan", kit.Get<eng::AnimationClip>(CowGraze)},
                    eng::AnimatorState{"menoleh", kit.Get<eng::AnimationClip>(CowLook)}};
    auto* idle = cow->AddComponent<CattleController>();
    // Each entry must match a state name given to the Animator above. "makan" fills two of the
    // three places, so an even pick grazes two times in three.
    idle->animNames = {"makan", "makan", "menoleh"};  // grazing most of the time
    return cow;
}

// A cow wandering the field: it ambles from point to point and grazes at each.
eng::GameObject* WanderingCow(ModelKit& kit, eng::GameObject* parent, int n,
                              pkg::WaypointPath* path) {
    using namespace asset;
    // It starts a few steps short of its first point, on its way there.
    eng::GameObject* cow =
        CowFigure(kit, parent, n, path->Point(0)->position() + Vec3(-2.0f, 0.0f, -3.0f), 30.0f);
    auto* anim = cow->AddComponent<eng::Animator>();
    eng::AnimatorState run{"run", kit.Get<eng::AnimationClip>(CowLook)};
    run.speed = 3.0f;
    // The cow's clips move only the head, so "walk" borrows the looking clip while the mover
    // supplies the travel; "run" is that same clip at three times the speed.
    anim->states = {eng::AnimatorState{"walk", kit.Get<eng::AnimationClip>(CowLook)},
                    eng::AnimatorState{"eat", kit.Get<eng::AnimationClip>(CowGraze)}, run};
    auto* follower = cow->AddComponent<pkg::WaypointMover>();
    follower->path = path;
    follower->speed = 0.6f;
    follower->turnSpeed = 60.0f;
    follower->loop = true;
    // SapiWalk gets the mover that was set up just above, so the one component can act on the
    // other's travel.
    cow->AddComponent<SapiWalk>()->mover = follower;
    return cow;
}

// A cyclist on the far pavement, riding up and down it.
eng::GameObject* Cyclist(ModelKit& kit, eng::GameObject* parent, pkg::WaypointPath* path) {
    using namespace asset;
    eng::GameObject* bike = kit.Empty(ambience::kCyclist, parent, path->Point(0)->position());
    // Each wheel is an empty pivot at the hub, so turning the pivot turns tyre and spoke together.
    // The hub height of 0.34 is half the tyre's 0.68 diameter, which sets the tyre on the ground.
    for (auto [name, z] : {std::pair{kFrontWheel, 0.55f}, {kRearWheel, -0.55f}}) {
        eng::GameObject* wheel = kit.Empty(name, bike, {0, 0.34f, z});
        // The quarter turn about z lays the cylinder's axis across the bicycle, along the axle;
        // without it the tyre would lie flat.
        kit.Solid("Ban", wheel, Cylinder, Tyre, Vec3(0.0f), {0.68f, 0.05f, 0.68f}, {0, 0, 90});
        kit.Solid("Jari", wheel, Box, Trim, Vec3(0.0f), {0.06f, 0.6f, 0.04f});
    }
    kit.Solid("Rangka", bike, Box, Finish, {0, 0.6f, 0}, {0.06f, 0.08f, 1.05f}, {-12, 0, 0});
    kit.Solid("Setang", bike, Box, Trim, {0, 0.95f, 0.5f}, {0.5f, 0.05f, 0.05f});
    // Legs, torso and head hang from one pivot, so a clip that moves this part moves the whole
    // rider and leaves the frame still.
    eng::GameObject* rider = kit.Empty(kWalkerBody, bike, {0, 0.0f, -0.1f});
    kit.Solid("Kaki", rider, Box, Trousers, {0, 0.75f, 0.05f}, {0.3f, 0.5f, 0.24f}, {-30, 0, 0});
    kit.Solid("Tubuh", rider, Box, Shirt1, {0, 1.25f, 0.12f}, {0.42f, 0.6f, 0.26f}, {20, 0, 0});
    kit.Solid("Kepala", rider, Sphere, Skin, {0, 1.68f, 0.3f}, Vec3(0.25f));
    auto* anim = bike->AddComponent<eng::Animator>();
    eng::AnimatorState ride{"Take 001", kit.Get<eng::AnimationClip>(Pedalling)};
    eng::AnimatorState run{"run", kit.Get<eng::AnimationClip>(Pedalling)};
    run.speed = 2.0f;
    // "idle1" has no clip, as a halted bicycle has no pedalling to show; "run" is the riding clip
    // at double speed.
    anim->states = {ride, eng::AnimatorState{"idle1", nullptr}, run};
    auto* follower = bike->AddComponent<pkg::WaypointMover>();
    follower->path = path;
    follower->speed = 4.0f;
    follower->turnSpeed = 120.0f;
    follower->loop = true;
    bike->AddComponent<BicycleRun>()->mover = follower;
    return bike;
}

eng::GameObject* Chicken(ModelKit& kit, eng::GameObject* parent, int n, Vec3 at, float heading) {
    using namespace asset;
    eng::GameObject* hen = kit.Empty("Ayam" + std::to_string(n), parent, at, {0, heading, 0});
    Wear(kit, hen, ChickenBody, {Feathers, Finish});
    // The head is a separate child with its pivot at the neck, so the clips can dip it to peck
    // while the body on the root stays still.
    Wear(kit, kit.Empty(kAnimalHead, hen, {0, 0.42f, 0.14f}), ChickenHead,
         {Feathers, Comb, Finish});
    auto* anim = hen->AddComponent<eng::Animator>();
    anim->states = {eng::AnimatorState{"matuk", kit.Get<eng::AnimationClip>(ChickenPeck)},
                    eng::AnimatorState{"menoleh", kit.Get<eng::AnimationClip>(ChickenLook)}};
    hen->AddComponent<ChickenController>()->animNames = {"matuk", "matuk", "menoleh"};
    return hen;
}

eng::GameObject* Goat(ModelKit& kit, eng::GameObject* parent, int n, Vec3 at, float heading) {
    using namespace asset;
    eng::GameObject* goat = kit.Empty("Kambing" + std::to_string(n), parent, at, {0, heading, 0});
    Wear(kit, goat, GoatBody, {GoatCoat});
    Wear(kit, kit.Empty(kAnimalHead, goat, {0, 0.78f, 0.42f}), GoatHead, {GoatCoat, Trim});
    auto* anim = goat->AddComponent<eng::Animator>();
    anim->states = {eng::AnimatorState{"makan", kit.Get<eng::AnimationClip>(GoatGraze)},
                    eng::AnimatorState{"menoleh", kit.Get<eng::AnimationClip>(GoatLook)}};
    // These names repeat the two states above, as for the cow; a goat has no mover, so it stays
    // where it was placed.
    goat->AddComponent<GoatController>()->animNames = {"makan", "makan", "menoleh"};
    return goat;
}

}  // namespace trayek::content

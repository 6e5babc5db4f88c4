// The stop's parts. The sign's trigger reaches from the kerb into the lane so that a bus halted
// beside the stop stands in it; lowering the sign by ten metres takes it out of the bus's reach.
#include "content/PassengerStop.h"

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/Tags.h"
#include "game/route/PenumpangMover.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"

namespace trayek::content {
namespace {

constexpr float kSignOffset = 3.4f;   // sign from the bus's centre line, metres
constexpr float kGroupOffset = 4.6f;  // waiting passengers likewise
constexpr float kWalkSpeed = 1.3f;    // metres per second

}  // namespace

eng::GameObject* BuildPassenger(ModelKit& kit, const std::string& name, eng::GameObject* parent,
                                int seat, const char* shirt) {
    using namespace asset;
    eng::GameObject* p = kit.Empty(name, parent);
    eng::GameObject* body = kit.Empty(kWalkerBody, p);
    kit.Solid("Kaki", body, Box, Trousers, {0, 0.42f, 0}, {0.34f, 0.84f, 0.24f});
    kit.Solid("Tubuh", body, Box, shirt, {0, 1.16f, 0}, {0.46f, 0.64f, 0.28f});
    kit.Solid("Kepala", body, Sphere, Skin, {0, 1.64f, 0}, eng::Vec3(0.26f));

    auto* anim = p->AddComponent<eng::Animator>();
    eng::AnimatorState run{"run", kit.Get<eng::AnimationClip>(WalkerRun)};
    run.exitState = "idle";
    run.exitFade = 0.15f;
    // Sitting has no way out: a seated passenger stays seated for the ride.
    anim->states = {eng::AnimatorState{"idle", kit.Get<eng::AnimationClip>(WalkerIdle)},
                    eng::AnimatorState{"walk", kit.Get<eng::AnimationClip>(WalkerWalk)},
                    eng::AnimatorState{"sit", kit.Get<eng::AnimationClip>(WalkerSit)}, run};
    anim->defaultState = "idle";
    auto* voice = p->AddComponent<eng::AudioSource>();
    voice->playOnAwake = false;
    voice->spatialBlend = 1.0f;

    auto* follower = p->AddComponent<pkg::WaypointMover>();
    follower->speed = kWalkSpeed;
    follower->passenger = true;
    follower->seat = seat;
    follower->SetEnabled(false);  // boarding switches it on
    auto* mover = p->AddComponent<PenumpangMover>();
    mover->waypointMover = follower;
    mover->sound = kit.Get<eng::AudioClip>(PassengerVoice);
    return p;
}

eng::GameObject* BuildPassengerStop(ModelKit& kit, const PassengerStopLayout& layout) {
    using namespace asset;
    const float s = layout.side == LajurTraffic::LajurKanan ? 1.0f : -1.0f;
    eng::GameObject* root = kit.Empty(layout.name, nullptr);

    eng::GameObject* sign = kit.Empty("TandaHalte", root, {s * kSignOffset, 0, layout.ahead});
    sign->SetTag(tag::Penumpang);
    auto* trigger = sign->AddComponent<eng::BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = eng::Vec3(-s * 1.2f, 1.5f, 0.0f);
    trigger->size = eng::Vec3(4.0f, 3.0f, 8.0f);
    kit.Solid("Tiang", sign, Cylinder, Trim, {0, 1.3f, 0}, {0.08f, 2.6f, 0.08f});
    kit.Solid("Papan", sign, Box, SignBoard, {0, 2.55f, 0}, {0.05f, 0.6f, 0.8f});

    eng::GameObject* group =
        kit.Empty("Penumpang", root, {s * kGroupOffset, 0, layout.ahead}, {0, -s * 90.0f, 0});
    const char* shirts[] = {Shirt1, Shirt2, Shirt3};
    for (int i = 0; i < layout.passengers; ++i) {
        eng::GameObject* p =
            BuildPassenger(kit, "Penumpang" + std::to_string(i + 1), group, i + 1, shirts[i % 3]);
        p->transform().SetLocalPosition(
            {1.1f * (static_cast<float>(i) - 0.5f * static_cast<float>(layout.passengers - 1)), 0,
             0});
    }

    eng::GameObject* shelter =
        kit.Empty("Halte", root, {s * (kGroupOffset + 0.8f), 0, layout.ahead});
    kit.Solid("Atap", shelter, Box, SignBoard, {0, 2.7f, 0}, {2.0f, 0.1f, 4.5f});
    kit.Solid("Bangku", shelter, Box, Trim, {0, 0.45f, 0}, {0.5f, 0.08f, 3.5f});
    for (float z : {-2.0f, 2.0f})
        kit.Solid("TiangAtap", shelter, Cylinder, Trim, {0, 1.35f, z}, {0.08f, 2.7f, 0.08f});

    // Where a passenger walks when the bus offers no seat path: up to the sign.
    eng::GameObject* waitPath = kit.Empty("JalurTunggu", root);
    kit.Empty("Titik", waitPath, {s * (kSignOffset + 0.5f), 0, layout.ahead});
    auto* path = waitPath->AddComponent<pkg::WaypointPath>();
    for (eng::Transform* child : group->transform().children())
        child->gameObject().GetComponent<pkg::WaypointMover>()->path = path;
    return root;
}

}  // namespace trayek::content

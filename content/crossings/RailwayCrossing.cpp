// The track runs along z through the tile at the crossing's x, level with the road where they
// meet. Children of the crossing root by index, as the train's manager expects: 0 the deck, 1 and
// 2 the barriers (the first with the bell), 3 the blockers, then the triggers and the signs.
// The train is one kinematic body on a looped waypoint path from one end of its run to the other;
// it meets "KAclose" first, so it starts with its direction flag set.
#include "content/crossings/RailwayCrossing.h"

#include <cmath>
#include <string>

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/city/RoadPlace.h"
#include "content/crossings/CrossingAssets.h"
#include "content/crossings/WarningSign.h"
#include "content/world/WorldPlan.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Tags.h"
#include "game/route/KAManager.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"

namespace trayek::content {
namespace {

using namespace railway;

eng::GameObject* Trigger(ModelKit& kit, const char* name, eng::GameObject* parent, eng::Vec3 at,
                         eng::Vec3 size, const char* tagName, float yaw = 0.0f) {
    eng::GameObject* t = kit.Empty(name, parent, at, {0, yaw, 0});
    t->SetTag(tagName);
    auto* box = t->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return t;
}

// The deck: concrete panels between and beside the rails over the road's width, the rails' heads
// carried across.
void BuildDeck(ModelKit& kit, eng::GameObject* deck, float across) {
    const float top = kRailAboveRoad;
    for (float x : {-1.45f, 0.0f, 1.45f})
        kit.Solid("Panel", deck, asset::Box, asset::Concrete, {x, top - 0.05f, 0},
                  {x == 0.0f ? 0.95f : 1.3f, 0.1f, across});
    const float railX = asset::kTrackGauge / 2 + 0.035f;
    for (float side : {-1.0f, 1.0f})
        kit.Solid("Rel", deck, asset::Box, asset::Steel, {side * railX, top - 0.04f, 0},
                  {0.075f, 0.1f, across});
}

// One barrier: a post at the kerb, the striped arm on its pivot swinging down across the road,
// the two flashing lamps and the crossbuck. Local +x points across the road from the post.
eng::GameObject* BuildBarrier(ModelKit& kit, const char* name, eng::GameObject* parent,
                              eng::Vec3 at, float yaw, float armLength) {
    eng::GameObject* b = kit.Empty(name, parent, at, {0, yaw, 0});
    kit.Solid("Tiang", b, asset::Cylinder, asset::PostGrey, {0, 1.5f, 0}, {0.18f, 3.0f, 0.18f});
    kit.Solid("Kotak", b, asset::Box, asset::PostGrey, {0, 0.6f, 0}, {0.5f, 1.2f, 0.5f});
    eng::GameObject* arm = kit.Empty(kBarrierArm, b, {0.0f, 1.05f, 0.0f}, {0, 0, 82.0f});
    const int stripes = static_cast<int>(armLength / 0.9f);
    const float stripe = armLength / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i)
        kit.Solid("Belang", arm, asset::Box, i % 2 ? asset::StripeWhite : asset::StripeRed,
                  {0.35f + stripe * (static_cast<float>(i) + 0.5f), 0, 0}, {stripe, 0.12f, 0.08f});
    kit.Solid("Pemberat", arm, asset::Box, asset::PostGrey, {-0.5f, 0, 0}, {0.6f, 0.3f, 0.25f});
    // Lamps face both ways along the road, so each approach sees them.
    kit.Solid("Papan", b, asset::Box, asset::PostGrey, {0, 2.3f, 0}, {1.1f, 0.45f, 0.08f});
    for (float face : {-1.0f, 1.0f})
        for (float x : {-0.32f, 0.32f})
            kit.Solid("Rumah", b, asset::Sphere, asset::LampOff, {x, 2.3f, face * 0.08f},
                      eng::Vec3(0.3f));
    eng::GameObject* lampA = kit.Empty(kBarrierLampA, b, {-0.32f, 2.3f, 0}, {0, 0, 0});
    eng::GameObject* lampB = kit.Empty(kBarrierLampB, b, {0.32f, 2.3f, 0}, {0, 0, 0});
    lampA->transform().SetLocalScale(eng::Vec3(0.0f));
    lampB->transform().SetLocalScale(eng::Vec3(0.0f));
    // Each lamp glows out of its housing on both faces.
    for (eng::GameObject* lamp : {lampA, lampB})
        for (float face : {-1.0f, 1.0f})
            kit.Solid("Nyala", lamp, asset::Sphere, asset::LampRed, {0, 0, face * 0.19f},
                      eng::Vec3(0.26f));
    // The crossbuck above the lamps.
    for (float turn : {45.0f, -45.0f})
        kit.Solid("Silang", b, asset::Box, asset::StripeWhite, {0, 2.95f, 0}, {1.2f, 0.2f, 0.05f},
                  {0, 0, turn});

    auto* animator = b->AddComponent<eng::Animator>();
    eng::AnimatorState open{"Terbuka", nullptr};
    eng::AnimatorState closing{"KAclose", kit.Get<eng::AnimationClip>(asset::BarrierLower)};
    closing.exitState = "Tertutup";
    closing.exitFade = 0.0f;
    eng::AnimatorState closed{"Tertutup", kit.Get<eng::AnimationClip>(asset::BarrierDown)};
    eng::AnimatorState opening{"KAopen", kit.Get<eng::AnimationClip>(asset::BarrierRaise)};
    animator->states = {open, closing, closed, opening};
    animator->defaultState = "Terbuka";
    return b;
}

eng::GameObject* Car(ModelKit& kit, const std::string& name, eng::GameObject* train, float z,
                     float length, bool locomotive) {
    eng::GameObject* car = kit.Empty(name, train, {0, 0, z});
    const char* paint = locomotive ? asset::LocoPaint : asset::CarriagePaint;
    const float floor = 1.15f, height = locomotive ? 2.9f : 2.75f;
    kit.Solid("Badan", car, asset::Box, paint, {0, floor + height / 2, 0}, {2.9f, height, length});
    kit.Solid("Atap", car, asset::Box, asset::Roof, {0, floor + height + 0.1f, 0},
              {2.6f, 0.2f, length - 0.4f});
    kit.Solid("Rangka", car, asset::Box, asset::Tyre, {0, 0.85f, 0}, {2.4f, 0.5f, length - 1.0f});
    for (float end : {-1.0f, 1.0f}) {
        const float bogie = end * (length / 2 - 2.6f);
        for (float axle : {-0.9f, 0.9f})
            kit.Solid("Roda", car, asset::Cylinder, asset::Steel, {0, 0.45f, bogie + axle},
                      {0.9f, asset::kTrackGauge + 0.1f, 0.9f}, {0, 0, 90});
    }
    if (locomotive) {
        // A cab at each end (the train is pushed and pulled), with its windscreen and lamps.
        for (float end : {-1.0f, 1.0f}) {
            kit.Solid("KacaDepan", car, asset::Box, asset::TrainWindow,
                      {0, floor + height - 0.7f, end * (length / 2 + 0.04f)}, {2.3f, 0.9f, 0.05f});
            for (float side : {-0.9f, 0.9f})
                kit.Solid("LampuDepan", car, asset::Box, asset::LampWhite,
                          {side, floor + 0.5f, end * (length / 2 + 0.05f)}, {0.3f, 0.2f, 0.05f});
        }
        kit.Solid("Garis", car, asset::Box, asset::StripeWhite, {0, floor + 0.9f, 0},
                  {3.0f, 0.25f, length - 0.2f});
    } else {
        kit.Solid("Jendela", car, asset::Box, asset::TrainWindow, {0, floor + 1.65f, 0},
                  {3.0f, 0.9f, length - 2.5f});
    }
    return car;
}

// Locomotives at both ends and three carriages between; returns the train's length.
float BuildTrain(ModelKit& kit, eng::GameObject* train) {
    const float loco = 15.0f, carriage = 20.0f, gap = 1.0f;
    const float length = 2 * loco + 3 * carriage + 4 * gap;
    float z = length / 2 - loco / 2;
    Car(kit, "Lokomotif1", train, z, loco, true);
    z -= loco / 2 + gap + carriage / 2;
    for (int i = 1; i <= 3; ++i) {
        Car(kit, "Gerbong" + std::to_string(i), train, z, carriage, false);
        z -= carriage + gap;
    }
    Car(kit, "Lokomotif2", train, z + carriage / 2 - loco / 2, loco, true);
    // One box for the whole train: each collider of a body meets a trigger on its own, and the
    // crossing must hear the train arrive and leave once, not once for every carriage.
    auto* box = train->AddComponent<eng::BoxCollider>();
    box->center = eng::Vec3(0, 2.35f, 0);
    box->size = eng::Vec3(2.9f, 3.5f, length);
    return length;
}

}  // namespace

void BuildRailwayCrossing(ModelKit& kit, const WorldPlan& plan, const WorldRailway& crossing) {
    const RoadFrame road = plan.RoadAt(crossing.x);
    const eng::Vec3 centre = road.centre;
    const float railTop = centre.y + kRailAboveRoad;
    // Where the road's edges meet the track, measured along the track.
    const float across = 2.0f * road.halfWidth / std::max(std::fabs(road.forward.x), 0.3f) + 3.0f;

    eng::GameObject* track = kit.Empty("Rel", nullptr, {crossing.x, railTop - asset::kRailTop, 0});
    for (float z = -kTrackHalfLength; z < kTrackHalfLength; z += asset::kTrackSection)
        kit.Solid("Bagian", track, asset::TrackSection, asset::Ballast, {0, 0, centre.z + z},
                  eng::Vec3(1.0f));

    eng::GameObject* root = kit.Empty("Perlintasan", nullptr, {crossing.x, centre.y, centre.z});
    BuildDeck(kit, kit.Empty("Dek", root), across);

    // Each barrier stands at the kerb its approaching traffic keeps to, its arm across the road.
    const float armLength = 2.0f * road.halfWidth + 0.3f;
    eng::GameObject* barriers[2];
    for (int i = 0; i < 2; ++i) {
        const int approach = i == 0 ? 1 : -1;  // the first meets the traffic heading east
        const float along = crossing.x - static_cast<float>(approach) * kBarrierDistance;
        const int side = plan.DrivingSide(approach);
        const RoadFrame at = plan.RoadAt(along);
        const eng::Vec3 post =
            at.centre + at.left * (static_cast<float>(side) * (at.halfWidth + 0.8f));
        const eng::Vec3 acrossRoad = at.left * static_cast<float>(-side);
        const float yaw = YawAlong(glm::cross(acrossRoad, eng::Vec3(0, 1, 0)));
        barriers[i] = BuildBarrier(kit, i == 0 ? "Palang1" : "Palang2", root,
                                   post - root->transform().position(), yaw, armLength + 0.8f);
    }
    auto* bell = barriers[0]->AddComponent<eng::AudioSource>();
    bell->clip = kit.Get<eng::AudioClip>(asset::CrossingBell);
    bell->loop = true;
    bell->playOnAwake = false;
    bell->spatialBlend = 1.0f;
    bell->minDistance = 15.0f;
    bell->maxDistance = 300.0f;

    // The traffic stops at these while the crossing is closed: one over the approaching lanes
    // before each barrier. The bus is not held by them; the barriers tell its driver.
    eng::GameObject* blockers = kit.Empty("Penghalang", root);
    for (int approach : {1, -1}) {
        const float along = crossing.x - static_cast<float>(approach) * (kBarrierDistance + 1.5f);
        const RoadFrame at = plan.RoadAt(along);
        const float side = static_cast<float>(plan.DrivingSide(approach));
        const eng::Vec3 mid = at.centre + at.left * (side * at.halfWidth * 0.5f);
        Trigger(kit, approach > 0 ? "BerhentiTimur" : "BerhentiBarat", blockers,
                mid - root->transform().position() + eng::Vec3(0, 1.2f, 0),
                {at.halfWidth, 2.4f, 1.0f}, tag::LampuMerah, YawAlong(at.forward));
    }
    blockers->SetActive(false);

    // The train heading north meets "KAclose" first.
    Trigger(kit, "PicuTutup", root, {0, 2.0f, -kTriggerDistance}, {8.0f, 8.0f, 2.0f}, tag::KAclose);
    Trigger(kit, "PicuBuka", root, {0, 2.0f, kTriggerDistance}, {8.0f, 8.0f, 2.0f}, tag::KAopen);

    for (int direction : {1, -1})
        BuildWarningSign(kit, plan, direction > 0 ? "AwasKeretaTimur" : "AwasKeretaBarat",
                         "AWAS\nKERETA API", crossing.x, direction, kSignDistance);

    // The run: from its south end to its north end and back, standing a while at each.
    eng::GameObject* run = kit.Empty("JalurKereta", nullptr);
    auto* path = run->AddComponent<pkg::WaypointPath>();
    for (float end : {-kRunHalfLength, kRunHalfLength}) {
        eng::GameObject* p =
            kit.Empty(end < 0 ? "Selatan" : "Utara", run, {crossing.x, railTop, centre.z + end});
        p->AddComponent<pkg::Waypoint>()->waitSeconds = kTurnWait;
    }

    eng::GameObject* train =
        kit.Empty("Kereta", nullptr, {crossing.x, railTop, centre.z - kRunHalfLength});
    train->SetTag(tag::Trailer);  // a long vehicle to the traffic that meets it
    BuildTrain(kit, train);
    auto* body = train->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->mass = 200000.0f;
    auto* mover = train->AddComponent<pkg::WaypointMover>();
    mover->path = path;
    mover->speed = kTrainSpeed;
    mover->turnSpeed = 0.0f;  // a push-pull train: the far cab leads on the way back
    mover->loop = true;
    train->AddComponent<KAManager>()->Maju = true;
    auto* rumble = train->AddComponent<eng::AudioSource>();
    rumble->clip = kit.Get<eng::AudioClip>(asset::TrainRumble);
    rumble->loop = true;
    rumble->playOnAwake = true;
    rumble->spatialBlend = 1.0f;
    rumble->minDistance = 20.0f;
    rumble->maxDistance = 400.0f;
}

}  // namespace trayek::content

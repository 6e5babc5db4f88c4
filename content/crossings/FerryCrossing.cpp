// Each boat berths on the side of the channel its buses drive on, so the eastbound boat never
// meets the westbound one, and each is used once per visit of the tile: its boarding trigger is
// sunk by the sail button. The boat is a kinematic body moved by its waypoint follower; its deck,
// walls and door leaves are colliders the bus stands and drives on, the door leaves turning about
// hinges at deck height so that an open door lies flush with the deck and the quay.
#include "content/crossings/FerryCrossing.h"

#include <cmath>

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
#include "game/route/KapalWalk.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"

namespace trayek::content {
namespace {

using namespace ferry;
constexpr float kDeckAboveQuay = 0.06f;
constexpr float kDoorLength = 5.0f, kDoorThickness = 0.25f, kWallHeight = 2.2f;

// A solid block that is also a collider: the visual part is scaled, the collider's object not.
eng::GameObject* Block(ModelKit& kit, const char* name, eng::GameObject* parent, const char* paint,
                       eng::Vec3 at, eng::Vec3 size) {
    eng::GameObject* o = kit.Empty(name, parent, at);
    kit.Solid("Rupa", o, asset::Box, paint, {0, 0, 0}, size);
    o->AddComponent<eng::BoxCollider>()->size = size;
    return o;
}

// A quay: the apron the road runs onto, its wall down into the water, fenders and bollards along
// the edge. `toWater` is the direction from the land out over the water.
void BuildQuay(ModelKit& kit, const char* name, eng::Vec3 edge, eng::Vec3 toWater, float top) {
    eng::GameObject* q = kit.Empty(name, nullptr, {edge.x, top, edge.z}, {0, YawAlong(toWater), 0});
    const float depth = 8.0f;
    Block(kit, "Lantai", q, asset::Concrete, {0, -depth / 2, -kQuayDepth / 2},
          {2 * kQuayHalfWidth, depth, kQuayDepth});
    for (float x = -kQuayHalfWidth + 1.0f; x < kQuayHalfWidth; x += 2.5f)
        kit.Solid("Fender", q, asset::Cylinder, asset::Tyre, {x, -0.9f, 0.15f}, {0.9f, 0.35f, 0.9f},
                  {0, 0, 90});
    // Bollards on the corners and between the two berths, clear of the boats' doors.
    for (float x : {-kQuayHalfWidth + 0.6f, 0.0f, kQuayHalfWidth - 0.6f})
        kit.Solid("Bolder", q, asset::Cylinder, asset::PostGrey, {x, 0.35f, -0.6f},
                  {0.45f, 0.7f, 0.45f});
    // Edge markings the drivers line up with, either side of each berth.
    for (float x : {-kBerthOffset - kBeam / 2, -kBerthOffset + kBeam / 2, kBerthOffset - kBeam / 2,
                    kBerthOffset + kBeam / 2})
        kit.Solid("Marka", q, asset::Box, asset::Marking, {x, 0.01f, -6.0f}, {0.2f, 0.02f, 12.0f});
}

// A door on its hinge at the deck's end: the hinge's +z points out of the boat.
eng::Animator* BuildDoor(ModelKit& kit, const char* name, eng::GameObject* boat, float end) {
    eng::GameObject* hinge =
        kit.Empty(name, boat, {0, kDeckTop, end * kLength / 2}, {0, end > 0 ? 0.0f : 180.0f, 0});
    eng::GameObject* leaf = kit.Empty(kDoorLeaf, hinge);
    const eng::Vec3 size(kBeam - 1.6f, kDoorLength, kDoorThickness);
    Block(kit, "Pelat", leaf, asset::HullPaint, {0, kDoorLength / 2, kDoorThickness / 2}, size);
    auto* animator = hinge->AddComponent<eng::Animator>();
    animator->states = {eng::AnimatorState{"Tertutup", nullptr},
                        eng::AnimatorState{"Buka", kit.Get<eng::AnimationClip>(asset::DoorLower)},
                        eng::AnimatorState{"Tutup", kit.Get<eng::AnimationClip>(asset::DoorRaise)}};
    animator->defaultState = "Tertutup";
    return animator;
}

void BuildBoatBody(ModelKit& kit, eng::GameObject* boat) {
    kit.Solid("Lambung", boat, asset::Box, asset::HullPaint, {0, (kDeckTop - 0.4f - 2.2f) / 2, 0},
              {kBeam, kDeckTop - 0.4f + 2.2f, kLength});
    kit.Solid("Garis", boat, asset::Box, asset::StripeWhite, {0, kDeckTop - 0.7f, 0},
              {kBeam + 0.02f, 0.3f, kLength + 0.02f});
    Block(kit, "Dek", boat, asset::DeckPaint, {0, kDeckTop - 0.2f, 0},
          {kBeam - 0.4f, 0.4f, kLength});
    for (float side : {-1.0f, 1.0f})
        Block(kit, side < 0 ? "DindingKanan" : "DindingKiri", boat, asset::HullPaint,
              {side * (kBeam / 2 - 0.4f), kDeckTop + kWallHeight / 2, 0},
              {0.8f, kWallHeight, kLength});
    // The bridge stands on a gantry over the deck, high enough for a bus to pass below.
    const float clear = 4.6f;
    for (float side : {-1.0f, 1.0f})
        kit.Solid(
            "Kaki", boat, asset::Box, asset::CabinPaint,
            {side * (kBeam / 2 - 0.4f), kDeckTop + kWallHeight + (clear - kWallHeight) / 2, 6.0f},
            {0.8f, clear - kWallHeight, 4.0f});
    kit.Solid("Anjungan", boat, asset::Box, asset::CabinPaint, {0, kDeckTop + clear + 1.2f, 6.0f},
              {kBeam, 2.4f, 4.0f});
    kit.Solid("KacaAnjungan", boat, asset::Box, asset::TrainWindow,
              {0, kDeckTop + clear + 1.5f, 8.05f}, {kBeam - 0.6f, 0.9f, 0.05f});
    kit.Solid("KacaAnjungan", boat, asset::Box, asset::TrainWindow,
              {0, kDeckTop + clear + 1.5f, 3.95f}, {kBeam - 0.6f, 0.9f, 0.05f});
    for (float side : {-1.0f, 1.0f})
        kit.Solid("Cerobong", boat, asset::Cylinder, asset::Funnel,
                  {side * (kBeam / 2 - 0.4f), kDeckTop + kWallHeight + 1.5f, -8.0f},
                  {0.9f, 3.0f, 0.9f});
    for (float z : {-kLength / 2 + 3.0f, kLength / 2 - 3.0f})
        for (float side : {-1.0f, 1.0f})
            kit.Solid("Sekoci", boat, asset::Box, asset::Funnel,
                      {side * (kBeam / 2 - 0.4f), kDeckTop + kWallHeight + 0.4f, z},
                      {0.9f, 0.6f, 2.5f});
}

// One boat waiting at its quay, and its route to the other.
// `side` is the boat's offset from the road's line, on the side its traffic keeps to.
void BuildBoat(ModelKit& kit, int direction, eng::Vec3 quayFrom, eng::Vec3 quayTo, eng::Vec3 side) {
    eng::Vec3 heading = quayTo - quayFrom;
    heading.y = 0.0f;
    heading = glm::normalize(heading);
    const float half = kLength / 2 + kBerthGap;
    const eng::Vec3 start = quayFrom + heading * half + side;
    const eng::Vec3 land = quayTo - heading * half + side;
    // The deck stands a little above the quays, so that an open door lies on them, not in them.
    const eng::Vec3 from(start.x, quayFrom.y + kDeckAboveQuay - kDeckTop, start.z),
        to(land.x, quayTo.y + kDeckAboveQuay - kDeckTop, land.z);

    const char* name = BoatName(direction);
    eng::GameObject* route = kit.Empty(std::string("Jalur") + name, nullptr, eng::Vec3(0.0f));
    auto* path = route->AddComponent<pkg::WaypointPath>();
    auto point = [&](const char* pointName, eng::Vec3 at, const char* onReach, float wait) {
        auto* w = kit.Empty(pointName, route, at)->AddComponent<pkg::Waypoint>();
        w->onReach = onReach;
        w->waitSeconds = wait;
    };
    point("Berangkat", from, "TutupPintu", kCastOff);
    point("Tengah", 0.5f * (from + to), "ferryHorn", 0.0f);
    point("Tiba", to, "BukaPintu", 0.0f);

    eng::GameObject* boat = kit.Empty(name, nullptr, from, {0, YawAlong(heading), 0});
    BuildBoatBody(kit, boat);
    auto* walk = boat->AddComponent<KapalWalk>();
    walk->animPintuDepan = BuildDoor(kit, "PintuDepan", boat, 1.0f);
    walk->animPintuBelakang = BuildDoor(kit, "PintuBelakang", boat, -1.0f);
    auto* engine = boat->AddComponent<eng::AudioSource>();
    engine->clip = kit.Get<eng::AudioClip>(asset::FerryEngine);
    engine->loop = true;
    engine->playOnAwake = false;
    engine->spatialBlend = 1.0f;
    engine->minDistance = 15.0f;
    engine->maxDistance = 400.0f;
    walk->audioSource = engine;
    walk->hornClip = kit.Get<eng::AudioClip>(asset::FerryHorn);

    // The boarding point covers the front of the deck: a bus reaches it only once it is aboard.
    eng::GameObject* board = kit.Empty("TandaKapal", boat, {0, kDeckTop + 1.5f, 8.0f});
    board->SetTag(tag::Kapal);
    auto* trigger = board->AddComponent<eng::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = eng::Vec3(kBeam - 2.0f, 3.0f, 20.0f);

    auto* body = boat->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->mass = 500000.0f;
    auto* mover = boat->AddComponent<pkg::WaypointMover>();
    mover->path = path;
    mover->speed = kSpeed;
    mover->turnSpeed = 20.0f;
    mover->loop = false;
    mover->SetEnabled(false);  // the sail button starts it
}

}  // namespace

void BuildFerryCrossing(ModelKit& kit, const WorldPlan& plan, const WorldFerry& crossing) {
    const eng::Vec3 west = plan.RoadAt(crossing.from).centre;
    const eng::Vec3 east = plan.RoadAt(crossing.to).centre;
    eng::Vec3 over = east - west;
    over.y = 0.0f;
    over = glm::normalize(over);
    const float westTop = west.y + 0.03f, eastTop = east.y + 0.03f;
    BuildQuay(kit, "DermagaBarat", west, over, westTop);
    BuildQuay(kit, "DermagaTimur", east, -over, eastTop);
    BuildWarningSign(kit, plan, "PenyeberanganTimur", "PENYEBERANGAN\nKAPAL", crossing.from, 1,
                     150.0f);
    BuildWarningSign(kit, plan, "PenyeberanganBarat", "PENYEBERANGAN\nKAPAL", crossing.to, -1,
                     150.0f);
    // The boats keep to the side their traffic drives on, half a beam and a little from the middle.
    const eng::Vec3 left = glm::normalize(glm::cross(over, eng::Vec3(0, 1, 0))) * kBerthOffset;
    const eng::Vec3 westEdge(west.x, westTop, west.z), eastEdge(east.x, eastTop, east.z);
    for (int direction : {1, -1}) {
        const eng::Vec3 side = left * static_cast<float>(plan.DrivingSide(direction));
        if (direction > 0)
            BuildBoat(kit, direction, westEdge, eastEdge, side);
        else
            BuildBoat(kit, direction, eastEdge, westEdge, side);
    }
}

}  // namespace trayek::content

// The bus model part by part. Part names are the bus assembly's lookups: lamp surfaces with
// underscores ("Lampu_Depan"), light objects without ("LampuDepan"), doors "Pintu_*", wipers,
// steering wheel "Setir", mirrors "SpionSet", driver's eye "CameraSopir" and the placeholder
// "Dummy". The driver sits on the right; the passenger doors open on both sides at the front.
#include "content/BusModel.h"

#include <algorithm>
#include <string>

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/play/AmbienceAssets.h"
#include "content/play/RoadGraph.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/ambience/ControlStrobo.h"
#include "game/ambience/StroboLamp.h"
#include "game/camera/CamInvert.h"
#include "game/common/Tags.h"
#include "game/frontend/VehicleCamber.h"
#include "game/frontend/VehicleDoors.h"
#include "game/frontend/VehicleLamp.h"
#include "game/frontend/VehicleView.h"
#include "game/frontend/VehicleWiper.h"
#include "game/input/CarInput.h"
#include "game/route/KapalManager.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PickupManager.h"
#include "game/route/SpawnManager.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "packages/vehicle/VehicleSound.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointManager.h"
#include "packages/waypoints/WaypointPath.h"

namespace trayek::content {
namespace {

using eng::Vec3;

struct Frame {
    float halfLength, halfWidth, bottom, top;
    float window;  // the height of the middle of the windscreen and the side windows
};

Frame FrameOf(const BusModelLayout& layout) {
    const pkg::BusChassisPlan& c = layout.chassis;
    const float bottom = c.groundClearance, top = bottom + c.height;
    // A double-decker's lower windows sit under its upper deck.
    return {0.5f * c.length, 0.5f * c.width, bottom, top,
            layout.upperDeck ? bottom + 1.9f : top - 0.95f};
}

void AddBody(ModelKit& kit, eng::GameObject* root, const BusModelLayout& layout, const Frame& f) {
    using namespace asset;
    const pkg::BusChassisPlan& c = layout.chassis;
    eng::GameObject* body = kit.Empty("Body", root);
    const float midY = 0.5f * (f.bottom + f.top);
    kit.Solid("Kabin", body, Box, layout.paint, {0, midY, 0}, {c.width, c.height, c.length});
    // Windows are panes facing out: from outside they are dark glass, from the driver's seat
    // (like the cabin's own walls, seen from within) they let the road through.
    auto pane = [&](const std::string& name, Vec3 at, Vec3 outward, float across, float high) {
        if (outward.z != 0.0f)
            kit.Solid(name, body, Plane, Glass, at, {across, 1.0f, high},
                      {outward.z > 0 ? 90.0f : -90.0f, 0, 0});
        else
            kit.Solid(name, body, Plane, Glass, at, {high, 1.0f, across},
                      {0, 0, outward.x < 0 ? 90.0f : -90.0f});
    };
    const float windowY = f.window;
    pane("KacaDepan", {0, windowY, f.halfLength + 0.01f}, {0, 0, 1}, c.width - 0.2f, 1.3f);
    pane("KacaBelakang", {0, windowY + 0.15f, -f.halfLength - 0.01f}, {0, 0, -1}, c.width - 0.4f,
         0.9f);
    for (float side : {-1.0f, 1.0f})
        pane(side < 0 ? "KacaSampingKiri" : "KacaSampingKanan",
             {side * (f.halfWidth + 0.01f), windowY, -0.6f}, {side, 0, 0}, c.length - 2.6f, 1.0f);
    kit.Solid("Bumper", body, Box, Trim, {0, f.bottom + 0.25f, f.halfLength + 0.05f},
              {c.width, 0.3f, 0.12f});
    kit.Solid("BumperBelakang", body, Box, Trim, {0, f.bottom + 0.25f, -f.halfLength - 0.05f},
              {c.width, 0.3f, 0.12f});
    if (layout.roofUnit)
        kit.Solid("UnitAC", body, Box, Trim, {0, f.top + 0.15f, -0.5f * f.halfLength},
                  {c.width - 0.7f, 0.3f, 0.35f * c.length});
    if (layout.upperDeck) {
        // The upper deck's windows run the whole length.
        const float upperY = f.top - 0.7f;
        pane("KacaAtasDepan", {0, upperY, f.halfLength + 0.01f}, {0, 0, 1}, c.width - 0.2f, 0.8f);
        for (float side : {-1.0f, 1.0f})
            pane(side < 0 ? "KacaAtasKiri" : "KacaAtasKanan",
                 {side * (f.halfWidth + 0.01f), upperY, 0.0f}, {side, 0, 0}, c.length - 1.0f, 0.8f);
    }
    // The placeholder stands for every part this bus lacks; it hides inside the cabin.
    kit.Solid("Dummy", root, Box, LampOff, {0, midY, 0}, Vec3(0.01f));

    for (int row = 0; row < layout.seatRows; ++row)
        for (float side : {-1.0f, 1.0f})
            kit.Solid("Jok" + std::to_string(row * 2 + (side < 0 ? 1 : 2)), body, Box, Seat,
                      {side * 0.75f, layout.floorHeight + 0.25f,
                       3.0f - 1.2f * static_cast<float>(row) - 0.3f},
                      {0.9f, 0.5f, 0.5f});
}

void AddTyres(ModelKit& kit, eng::GameObject* root) {
    const char* tyres[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "WheelRL2", "WheelRR2"};
    for (const char* name : tyres) {
        eng::Transform* tyre = root->transform().Find(name);
        if (!tyre) continue;  // a four-wheel bus has no second rear axle
        // The tyre object takes the wheel's pose every step, so the camber turns a pivot of its
        // own below it (the second rear axle follows no tuning); the mesh lies across it.
        eng::GameObject* holder = &tyre->gameObject();
        for (int i = 0; i < 4; ++i)
            if (std::string(name) == tyres[i]) holder = kit.Empty(kCamberPivots[i], holder);
        kit.Solid(std::string("Ban") + (name + 5), holder, asset::Cylinder, asset::Tyre, Vec3(0.0f),
                  {1.0f, 0.32f, 1.0f}, {0, 0, 90});
    }
}

// The bar's pattern: marching segments forward, back and forth, then scattered; it runs while
// the strobe switch has the bar wear the strobe-on material.
void AddStrobePattern(ModelKit& kit, eng::GameObject* lamps, const char* bar) {
    eng::GameObject* o = &lamps->transform().Find(bar)->gameObject();
    auto* pattern = o->AddComponent<StroboLamp>();
    auto sheet = kit.Get<eng::Texture>(asset::StrobeSheet);
    auto entry = [&](TOrder order, int passes, float fps) {
        TAnimation a;
        a.AnimTexture = sheet;
        a.FramesOrder = order;
        a.PlayCount = passes;
        a.XTiles = 4;
        a.YTiles = 2;
        a.FPS = fps;
        return a;
    };
    pattern->Animations = {entry(TOrder::Order, 6, 12.0f), entry(TOrder::PingPong, 6, 12.0f),
                           entry(TOrder::Random, 4, 8.0f)};
    pattern->SetEnabled(false);  // the control switches it on with the material
    o->AddComponent<ControlStrobo>()->shader1 = kit.Get<eng::Shader>(asset::StrobeShader);
}

void AddLamps(ModelKit& kit, eng::GameObject* root, const BusModelLayout& layout, const Frame& f) {
    using namespace asset;
    eng::GameObject* lamps = kit.Empty("Lampu", root);
    const float front = f.halfLength + 0.03f, rear = -f.halfLength - 0.03f, y = f.bottom + 0.75f;
    kit.Solid("Lampu_Depan", lamps, Box, LampOff, {0, y, front}, {2.1f, 0.22f, 0.04f});
    kit.Solid("Lampu_Belakang", lamps, Box, LampOff, {0, y, rear}, {2.1f, 0.22f, 0.04f});
    kit.Solid("Lampu_Reting_Kanan", lamps, Box, LampOff, {f.halfWidth - 0.1f, y + 0.25f, front},
              {0.2f, 0.15f, 0.04f});
    kit.Solid("Lampu_Reting_Kiri", lamps, Box, LampOff, {-f.halfWidth + 0.1f, y + 0.25f, front},
              {0.2f, 0.15f, 0.04f});
    // A strobe bar on the roof; no bus tows a trailer, so the trailer lamps fall to "Dummy".
    if (layout.strobes) {
        kit.Solid("StroboLamp", lamps, Box, StrobeOff, {0, f.top + 0.08f, f.halfLength - 0.6f},
                  {1.2f, 0.15f, 0.25f});
        kit.Solid("StroboList", lamps, Box, StrobeOff, {0, f.top - 0.15f, f.halfLength + 0.02f},
                  {2.0f, 0.06f, 0.03f});
        for (const char* bar : {"StroboLamp", "StroboList"}) AddStrobePattern(kit, lamps, bar);
    }

    // The light sources; the assembly places the beams and the glow at the ends of the bus. The
    // beams are cones down the road ahead (dipped lower and wider than the high beam), so a
    // night drive sees the road and not only the bus's own nose.
    auto light = [&](const char* name, eng::Color color, float intensity, float range) {
        auto* l = kit.Empty(name, root)->AddComponent<eng::Light>();
        l->type = eng::LightType::Point;
        l->color = color;
        l->intensity = intensity;
        l->range = range;
        return l;
    };
    auto beam = [&](const char* name, float intensity, float range, float cone, float dip) {
        eng::Light* l = light(name, {1.0f, 0.97f, 0.88f, 1.0f}, intensity, range);
        l->type = eng::LightType::Spot;
        l->spotAngle = cone;
        l->transform().SetLocalRotation(eng::math::Euler(dip, 0.0f, 0.0f));
    };
    beam("LampuDepan", 6.0f, 45.0f, 70.0f, 7.0f);
    light("LampuBelakang", {1.0f, 0.1f, 0.05f, 1.0f}, 1.0f, 6.0f);
    beam("LampuJauh", 9.0f, 90.0f, 40.0f, 2.5f);
    light("Reting", {1.0f, 0.6f, 0.05f, 1.0f}, 1.0f, 5.0f);
    root->transform().Find("Reting")->SetLocalPosition({0, y + 0.25f, front});
}

void AddDoors(ModelKit& kit, eng::GameObject* root, const BusModelLayout& layout, const Frame& f) {
    using namespace asset;
    const float hingeZ = layout.doorZ + 0.55f, leafY = 0.5f * (f.top - f.bottom) - 0.1f;
    // Passenger doors hinge at their front edge; the leaf hangs behind the pivot.
    for (float side : {-1.0f, 1.0f}) {
        eng::GameObject* pivot = kit.Empty(side < 0 ? "Pintu_Kiri" : "Pintu_Kanan", root,
                                           {side * (f.halfWidth + 0.03f), f.bottom, hingeZ});
        // A glass leaf the driver sees out of, as the windows.
        kit.Solid("DaunPintu", pivot, Plane, Glass, {0, leafY, -0.55f},
                  {f.top - f.bottom - 0.3f, 1.0f, 1.05f}, {0, 0, side < 0 ? 90.0f : -90.0f});
    }
    eng::GameObject* hatch =
        kit.Empty("Pintu_Mesin", root, {0, f.bottom + 1.3f, -f.halfLength - 0.04f});
    kit.Solid("TutupMesin", hatch, Box, layout.paint, {0, -0.5f, 0}, {2.1f, 1.0f, 0.04f});
    eng::GameObject* bay =
        kit.Empty("Pintu_Bagasi", root, {-f.halfWidth - 0.04f, f.bottom + 0.8f, -0.8f});
    kit.Solid("TutupBagasi", bay, Box, Trim, {0, -0.3f, 0}, {0.04f, 0.6f, 3.0f});
}

void AddWipers(ModelKit& kit, eng::GameObject* root, const Frame& f) {
    auto sweep = kit.Get<eng::AnimationClip>(asset::WiperSweep);
    for (float side : {-1.0f, 1.0f}) {
        eng::GameObject* pivot = kit.Empty(side < 0 ? "wiper-kiri" : "wiper-kanan", root,
                                           {side * 0.6f, f.window - 0.6f, f.halfLength + 0.04f});
        eng::GameObject* arm = kit.Empty(kWiperArm, pivot, Vec3(0.0f), {0, 0, kWiperRest});
        kit.Solid("Sapu", arm, asset::Box, asset::Tyre, {0, 0.45f, 0}, {0.04f, 0.9f, 0.02f});
        auto* animator = pivot->AddComponent<eng::Animator>();
        animator->states = {eng::AnimatorState{"sapu", sweep}};
        animator->SetEnabled(false);  // the wiper button starts it
    }
    auto* sound = kit.Empty("wiper_Suara", root, {0, f.top - 1.5f, f.halfLength})
                      ->AddComponent<eng::AudioSource>();
    sound->clip = kit.Get<eng::AudioClip>(asset::WiperSound);
    sound->loop = true;
    sound->volume = 0.5f;  // plays while the object is switched on
}

void AddCabin(ModelKit& kit, eng::GameObject* root, const BusModelLayout& layout, const Frame& f) {
    const float driverX = f.halfWidth - 0.55f, wheelZ = f.halfLength - 0.75f;
    eng::GameObject* wheel =
        kit.Empty("Setir", root, {driverX, layout.floorHeight + 0.9f, wheelZ}, {-55, 0, 0});
    kit.Solid("RodaSetir", wheel, asset::Cylinder, asset::Tyre, Vec3(0.0f), {0.5f, 0.04f, 0.5f},
              {90, 0, 0});
    kit.Solid("JariSetir", wheel, asset::Box, asset::Trim, Vec3(0.0f), {0.48f, 0.04f, 0.03f});
    kit.Empty("CameraSopir", root, {driverX, layout.floorHeight + 1.45f, wheelZ - 0.5f});
    // The mirror set, which the camera shows only in the driver's view: the two housings, and
    // behind each a mirrored camera looking back along the bus's side, a little outward, whose
    // picture the HUD shows while the set is on.
    eng::GameObject* mirrors = kit.Empty("SpionSet", root);
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        const float x = side * (f.halfWidth + 0.25f), y = f.window + 0.05f;
        kit.Solid(left ? "SpionKiri" : "SpionKanan", mirrors, asset::Box, asset::Trim,
                  {x, y, f.halfLength - 0.3f}, {0.06f, 0.45f, 0.25f});
        eng::GameObject* view =
            kit.Empty(left ? "KameraSpionKiri" : "KameraSpionKanan", mirrors,
                      {x, y, f.halfLength - 0.5f}, {2.0f, 180.0f - side * 8.0f, 0});
        auto* camera = view->AddComponent<eng::Camera>();
        camera->fieldOfView = 28.0f;
        camera->nearClipPlane = 0.2f;
        camera->farClipPlane = 250.0f;
        camera->allowShadows = false;
        camera->cullingMask = ~(1 << kRouteLayer);
        camera->targetTexture =
            kit.Get<eng::Texture>(left ? asset::MirrorLeftView : asset::MirrorRightView);
        view->AddComponent<CamInvert>();
    }
}

// Ten seat paths on the object tagged "Waypoint": from outside the left front door up the step,
// along the aisle to the row, into the seat, where the passenger sits down.
void AddSeatPaths(ModelKit& kit, eng::GameObject* root, const BusModelLayout& layout,
                  const Frame& f) {
    eng::GameObject* holder = kit.Empty("Waypoint", root);
    holder->SetTag(tag::Waypoint);
    auto* seats = holder->AddComponent<pkg::WaypointManager>();
    pkg::WaypointPath** fields[] = {&seats->waypoint1, &seats->waypoint2, &seats->waypoint3,
                                    &seats->waypoint4, &seats->waypoint5, &seats->waypoint6,
                                    &seats->waypoint7, &seats->waypoint8, &seats->waypoint9,
                                    &seats->waypoint10};
    const float floor = layout.floorHeight;
    for (int seat = 1; seat <= 10; ++seat) {
        const int row = std::min((seat - 1) / 2, layout.seatRows - 1);
        const float side = seat % 2 == 1 ? -1.0f : 1.0f;
        const float rowZ = 3.0f - 1.2f * static_cast<float>(row);
        eng::GameObject* path = kit.Empty("Kursi" + std::to_string(seat), holder);
        const Vec3 points[] = {{-f.halfWidth - 0.9f, 0.0f, layout.doorZ},
                               {-f.halfWidth + 0.2f, floor, layout.doorZ},
                               {0.0f, floor, layout.doorZ},
                               {0.0f, floor, rowZ},
                               {side * 0.75f, floor, rowZ}};
        eng::GameObject* last = nullptr;
        for (const Vec3& p : points) last = kit.Empty("Titik", path, p);
        last->AddComponent<pkg::Waypoint>()->onReach = "Sit";
        *fields[seat - 1] = path->AddComponent<pkg::WaypointPath>();
    }
}

void AddSounds(ModelKit& kit, eng::GameObject* root, const Frame& f) {
    using namespace asset;
    auto* sound = root->AddComponent<pkg::VehicleSound>();
    auto* engineSource = kit.Empty("SuaraMesin", root, {0, f.bottom + 0.8f, -f.halfLength + 1.0f})
                             ->AddComponent<eng::AudioSource>();
    engineSource->clip = kit.Get<eng::AudioClip>(EngineLoop);
    engineSource->loop = true;
    auto* oneShots = kit.Empty("SuaraKlakson", root, {0, f.bottom + 0.8f, f.halfLength})
                         ->AddComponent<eng::AudioSource>();
    oneShots->playOnAwake = false;
    auto* brake = kit.Empty("SuaraRem", root, {0, f.bottom, 0})->AddComponent<eng::AudioSource>();
    brake->clip = kit.Get<eng::AudioClip>(BrakeHold);
    brake->loop = true;
    brake->playOnAwake = false;
    sound->engineSource = engineSource;
    sound->oneShotSource = oneShots;
    sound->brakeSource = brake;
    sound->engineClip = engineSource->clip;
    sound->hornClip = kit.Get<eng::AudioClip>(Horn);
    sound->specialHornClip = kit.Get<eng::AudioClip>(SpecialHorn);
    sound->brakeClip = kit.Get<eng::AudioClip>(BrakeRelease);
}

// Everything that is body rides on one pivot, which the air-suspension tuning raises and
// lowers; the running gear, the collider, the driver's eye and the light sources stay put.
void AddAirSuspension(ModelKit& kit, eng::GameObject* root) {
    eng::GameObject* pivot = kit.Empty(kAirSusPivot, root);
    const char* riders[] = {"Body",        "Lampu",        "Pintu_Kiri", "Pintu_Kanan",
                            "Pintu_Mesin", "Pintu_Bagasi", "wiper-kiri", "wiper-kanan",
                            "Setir",       "SpionSet",     "Waypoint",   "PenumpangPoint",
                            "BarangPoint"};
    for (const char* name : riders)
        if (eng::Transform* part = root->transform().Find(name))
            part->SetParent(&pivot->transform(), false);
}

}  // namespace

eng::GameObject* BuildBusModel(ModelKit& kit, const BusModelLayout& layout) {
    eng::GameObject* root = pkg::BuildBusChassis(layout.chassis, kit.scene());
    const Frame f = FrameOf(layout);
    AddBody(kit, root, layout, f);
    AddTyres(kit, root);
    AddLamps(kit, root, layout, f);
    AddDoors(kit, root, layout, f);
    AddWipers(kit, root, f);
    AddCabin(kit, root, layout, f);
    AddSeatPaths(kit, root, layout, f);
    AddSounds(kit, root, f);
    kit.Empty("PenumpangPoint", root, {0, layout.floorHeight, 0});
    kit.Empty("BarangPoint", root, {0, f.bottom + 0.3f, -f.halfLength + 2.5f});
    AddAirSuspension(kit, root);

    root->AddComponent<CarInput>();
    root->AddComponent<VehicleLamp>();
    root->AddComponent<VehicleDoors>();
    root->AddComponent<VehicleWiper>();
    root->AddComponent<VehicleView>();
    root->AddComponent<VehicleCamber>();
    root->AddComponent<PenumpangManager>();
    root->AddComponent<PickupManager>();
    root->AddComponent<KapalManager>();
    root->AddComponent<SpawnManager>();
    return root;
}

}  // namespace trayek::content

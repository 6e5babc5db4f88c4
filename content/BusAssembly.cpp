// Bus assembly: Generate of the vehicle physics (the wheel set), lamps, doors, wipers and view,
// then the bus's drive tuning, the double-door leaves (this bus has none: the placeholder), the
// lamp materials, the bus number, the camera distances and the points where passengers and goods
// ride.
#include "content/BusAssembly.h"

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/frontend/PartLookup.h"
#include "game/frontend/VehicleCamber.h"
#include "game/frontend/VehicleDoors.h"
#include "game/frontend/VehicleLamp.h"
#include "game/frontend/VehicleView.h"
#include "game/frontend/VehicleWiper.h"
#include "game/input/EngineSound.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PickupManager.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "packages/vehicle/VehicleSound.h"

namespace trayek::content {

// Turns a layout into a bus whose components are bound and tuned. BuildBusModel creates the named
// parts and adds the components still unbound, each Generate then does its component's lookups,
// and the values written afterwards fill in or replace what those lookups left. The hand-set
// values therefore have to stay below the Generate calls. The lookups go by part name, so renaming
// a part in the model means changing its lookup too.
eng::GameObject* AssembleBus(ModelKit& kit, int carID, const BusModelLayout& layout) {
    if (!kit.engine().inBatch())
        eng::Log::Warning(
            "content: a bus assembled outside an engine batch wakes part by part; its lights may "
            "be "
            "switched off before they are looked up");
    eng::GameObject* root = BuildBusModel(kit, layout);

    // The wheel slots are bound by name, as for any bus model.
    auto* vehicle = root->GetComponent<pkg::VehiclePhysics>();
    // Fresh default slots, six or four to match the axles the chassis was built with, are in place
    // before Generate runs.
    vehicle->wheels.assign(layout.chassis.sixWheels ? 6 : 4, pkg::VehicleWheel{});
    vehicle->Generate();
    const BusDrive& drive = layout.drive;
    vehicle->powertrain.finalDrive = drive.finalDrive;
    // Scales in place, so it may run only once per bus: a torqueScale of 1.35 turns a point of 100
    // into 135, and a second pass would give 182. The x values stay as they are.
    for (eng::Vec2& point : vehicle->powertrain.torqueCurve) point.y *= drive.torqueScale;
    vehicle->dragArea = drive.dragArea;
    vehicle->rollingResistance = drive.rollingResistance;
    vehicle->maxBrakeTorque = drive.maxBrakeTorque;
    // The flag counts only with six wheels, since a four-wheel bus has no second rear axle to
    // drive.
    vehicle->driveSecondRearAxle = layout.chassis.sixWheels && drive.driveSecondRearAxle;

    auto* lamp = root->GetComponent<VehicleLamp>();
    auto* doors = root->GetComponent<VehicleDoors>();
    auto* wiper = root->GetComponent<VehicleWiper>();
    auto* view = root->GetComponent<VehicleView>();
    lamp->Generate();
    if (!layout.trailerLampsOnPlaceholder)
        lamp->LampuBelakangG = lamp->LampuRetingKananG = lamp->LampuRetingKiriG = nullptr;
    doors->Generate();
    wiper->Generate();
    view->Generate();

    // Find is not limited to this root, which is one reason no other bus may be loaded. Both
    // leaves share the one placeholder transform.
    if (eng::GameObject* dummy = eng::GameObject::Find(PartLookup::kDummy))
        doors->PintuDouble1 = doors->PintuDouble2 = &dummy->transform();
    lamp->LampuMati = kit.Get<eng::Material>(asset::LampOff);
    lamp->LampuKuning = kit.Get<eng::Material>(asset::LampYellow);
    lamp->LampuMerah = kit.Get<eng::Material>(asset::LampRed);
    lamp->LampuPutih = kit.Get<eng::Material>(asset::LampWhite);
    lamp->LampuStroboOff = kit.Get<eng::Material>(asset::StrobeOff);
    lamp->LampuStroboOn = kit.Get<eng::Material>(asset::StrobeOn);
    view->carID = carID;
    auto* camber = root->GetComponent<VehicleCamber>();
    camber->carID = carID;
    PartLookup tuning(*camber, "VehicleCamber");
    // The pivot names are the constants the model builder used, in the order FL, FR, RL, RR; a
    // second rear axle has no pivot.
    tuning.Object(kAirSusPivot, camber->AirSus);
    tuning.Object(kCamberPivots[0], camber->WheelFL);
    tuning.Object(kCamberPivots[1], camber->WheelFR);
    tuning.Object(kCamberPivots[2], camber->WheelRL);
    tuning.Object(kCamberPivots[3], camber->WheelRR);
    // The engine's source plays the cabin clip while the player sits in the driver's seat.
    if (auto* sound = root->GetComponent<pkg::VehicleSound>(); sound && sound->engineSource) {
        auto* engine = sound->engineSource->gameObject().AddComponent<EngineSound>();
        engine->audioClipExt = kit.Get<eng::AudioClip>(asset::EngineLoop);
        engine->audioClipInt = kit.Get<eng::AudioClip>(asset::EngineInterior);
    }
    view->viewDistance = 18.0f;
    view->viewHeight = 6.0f;

    // A deep search is needed because AddAirSuspension has moved both points below the suspension
    // pivot, so they are no longer direct children of the root.
    eng::Transform* riders = root->transform().FindDeep("PenumpangPoint");
    eng::Transform* goods = root->transform().FindDeep("BarangPoint");
    root->GetComponent<PenumpangManager>()->pickupPoint = riders ? &riders->gameObject() : nullptr;
    root->GetComponent<PickupManager>()->pickupPoint = goods ? &goods->gameObject() : nullptr;
    return root;
}

}  // namespace trayek::content

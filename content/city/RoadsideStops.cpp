// A stop's root stands where a halted bus's centre would be, turned the way that bus drives, so
// the origin stop's builder serves here as it is; the stop's kerb is then on the side the traffic
// keeps to. Stops and pick-ups are named by their place in the plan ("Halte3", "TempatBarang1").
#include "content/city/RoadsideStops.h"

#include <string>

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/PassengerStop.h"
#include "content/city/CityAssets.h"
#include "content/city/CityNames.h"
#include "content/city/RoadPlace.h"
#include "content/world/WorldPlan.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/Tags.h"

namespace trayek::content {
namespace {

using eng::Vec3;

// Where a bus halted at the kerb of `side` stands, and which way it faces.
void AtKerb(const WorldPlan& plan, eng::GameObject* o, float x, int side) {
    const int heading = side * KeepSign(plan.traffic());
    const RoadFrame f = plan.RoadAt(x);
    o->transform().SetPosition(plan.LanePoint(x, heading, f.lanes / 2));
    o->transform().SetEulerAngles({0, YawAlong(f.forward * static_cast<float>(heading)), 0});
}

// The goods site: the sign's trigger reaches from the kerb into the lane like a stop's, the
// crates wait beside a small shed.
eng::GameObject* PickupSite(ModelKit& kit, eng::GameObject* parent, const std::string& name,
                            float kerb) {
    using namespace asset;
    eng::GameObject* root = kit.Empty(name, parent);
    eng::GameObject* sign = kit.Empty("TandaBarang", root, {kerb * 3.4f, 0, 0});
    sign->SetTag(tag::Pickup);
    auto* trigger = sign->AddComponent<eng::BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = Vec3(-kerb * 1.2f, 1.5f, 0.0f);
    trigger->size = Vec3(4.0f, 3.0f, 8.0f);
    kit.Solid("Tiang", sign, Cylinder, Trim, {0, 1.3f, 0}, {0.08f, 2.6f, 0.08f});
    kit.Solid("Papan", sign, Box, AwningPaints[3], {0, 2.55f, 0}, {0.05f, 0.6f, 0.8f});
    eng::GameObject* goods = kit.Empty("Barang", root, {kerb * 5.0f, 0, 0});
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* crate =
            kit.Empty(std::string("Peti") + std::to_string(i + 1), goods,
                      {0, i == 3 ? 0.7f : 0.0f, -1.0f + 1.0f * static_cast<float>(i % 3)});
        crate->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(Crate));
        crate->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(kit.Get<eng::Material>(Crate));
    }
    eng::GameObject* shed = kit.Empty("Gudang", root, {kerb * 7.5f, 0, 0});
    kit.Solid("Atap", shed, Box, Wood, {0, 2.6f, 0}, {3.0f, 0.12f, 4.0f});
    for (float z : {-1.8f, 1.8f})
        for (float x : {-1.3f, 1.3f})
            kit.Solid("Tiang", shed, Box, Wood, {x, 1.3f, z}, {0.14f, 2.6f, 0.14f});
    return root;
}

}  // namespace

void BuildRoadsideStops(ModelKit& kit, const WorldPlan& plan, int tile, eng::GameObject* root) {
    eng::GameObject* stops = kit.Empty(city::kStops, root);
    const auto& all = plan.stops();
    for (size_t i = 0; i < all.size(); ++i) {
        const WorldStop& s = all[i];
        if (plan.TileOf(s.x) != tile) continue;
        PassengerStopLayout layout;
        layout.name = "Halte" + std::to_string(i + 1);
        layout.side = plan.traffic();  // every kerb is on the side its own traffic keeps to
        layout.ahead = 0.0f;
        layout.passengers = s.passengers;
        eng::GameObject* stop = BuildPassengerStop(kit, layout);
        stop->transform().SetParent(&stops->transform(), false);
        AtKerb(plan, stop, s.x, s.side);
    }
    eng::GameObject* sites = kit.Empty(city::kPickups, root);
    const float kerb = plan.traffic() == LajurTraffic::LajurKanan ? 1.0f : -1.0f;
    for (size_t i = 0; i < plan.pickups().size(); ++i) {
        const WorldPickup& p = plan.pickups()[i];
        if (plan.TileOf(p.x) != tile) continue;
        eng::GameObject* site =
            PickupSite(kit, sites, std::string(city::kPickups) + std::to_string(i + 1), kerb);
        AtKerb(plan, site, p.x, p.side);
    }
}

}  // namespace trayek::content

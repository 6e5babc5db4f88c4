// Heads are numbered as the controllers cycle them: 1 the eastbound main road, 2 the arm on the
// +1 side, 3 the westbound main road, 4 the arm on the -1 side (crossroads only). A head's pole
// stands on the kerb of the side its traffic keeps to, so the left-hand and the right-hand sets
// differ in where their poles and their red blockers are.
#include "content/city/Junction.h"

#include <string>
#include <vector>

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/city/CityAssets.h"
#include "content/city/CityNames.h"
#include "content/city/RoadPlace.h"
#include "content/play/AmbienceAssets.h"
#include "content/world/WorldPlan.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/Tags.h"
#include "game/traffic/Perempatan.h"
#include "game/traffic/Pertigaan.h"
#include "game/traffic/TrafficLightManager.h"

namespace trayek::content {
namespace {

using eng::Vec3;

constexpr float kArmHalfWidth = 5.0f;  // a two-lane side road with its shoulders
constexpr float kBlockerHeight = 3.0f;

struct Approach {
    Vec3 stop;        // the stop line's point on the approach's centre line
    Vec3 heading;     // the way its traffic drives
    float halfWidth;  // of the approach's paved surface
};

struct Head {
    eng::GameObject* merah = nullptr;
    eng::GameObject* hijau = nullptr;
};

Head BuildHead(ModelKit& kit, eng::GameObject* parent, int k, const Approach& a, int keep) {
    using namespace asset;
    const Vec3 across = LeftOf(a.heading) * static_cast<float>(keep);  // towards its own kerb
    const Vec3 pole = a.stop + across * (a.halfWidth + 1.2f);
    eng::GameObject* head =
        kit.Empty("Lampu" + std::to_string(k), parent, Vec3(0.0f), {0, YawAlong(a.heading), 0});
    head->transform().SetPosition(pole);
    head->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(LightPole));
    head->AddComponent<eng::MeshRenderer>()->sharedMaterials = {kit.Get<eng::Material>(LampPost),
                                                                kit.Get<eng::Material>(LampOff)};
    auto* post = head->AddComponent<eng::BoxCollider>();
    post->center = Vec3(0, 2.0f, 0);
    post->size = Vec3(0.3f, 4.0f, 0.3f);

    Head h;
    h.merah = kit.Empty("Merah", head);
    h.merah->SetTag(tag::LampuMerah);
    kit.Solid("Lensa", h.merah, Sphere, LampRed, {0, 4.85f, -0.2f}, Vec3(0.26f));
    // The blocker spans the approach from its centre line to its kerb at the stop line, standing
    // on the road; a trigger, so the player's bus drives through it.
    auto* blocker = h.merah->AddComponent<eng::BoxCollider>();
    blocker->isTrigger = true;
    blocker->center = head->transform().InverseTransformPoint(
        a.stop + across * (0.5f * a.halfWidth) + Vec3(0, 0.5f * kBlockerHeight, 0));
    blocker->size = Vec3(a.halfWidth - 0.2f, kBlockerHeight, 1.0f);
    h.hijau = kit.Empty("Hijau", head);
    kit.Solid("Lensa", h.hijau, Sphere, LightGreen, {0, 4.35f, -0.2f}, Vec3(0.26f));
    h.hijau->SetActive(false);  // the cycle starts red everywhere but head 1
    return h;
}

std::vector<Approach> Approaches(const WorldPlan& plan, const WorldCity& city) {
    const float jx = city.junction.x;
    const RoadFrame mid = plan.RoadAt(jx);
    const RoadFrame west = plan.RoadAt(jx - kStopLineFromMiddle);
    const RoadFrame east = plan.RoadAt(jx + kStopLineFromMiddle);
    // The arms' stop lines stand as far back from the main road's edge as the main road's stop
    // lines stand from the arms' edges.
    const float armStop = mid.halfWidth + kStopLineFromMiddle - kArmHalfWidth;
    std::vector<Approach> a = {
        {west.centre, west.forward, west.halfWidth},
        {mid.centre + mid.left * armStop, -mid.left, kArmHalfWidth},
        {east.centre, -east.forward, east.halfWidth},
    };
    if (city.junction.kind == JunctionKind::Perempatan)
        a.push_back({mid.centre - mid.left * armStop, mid.left, kArmHalfWidth});
    return a;
}

eng::GameObject* LightSet(ModelKit& kit, eng::GameObject* parent, const char* name,
                          const std::vector<Approach>& approaches, int keep) {
    eng::GameObject* set = kit.Empty(name, parent);
    std::vector<Head> heads;
    for (size_t k = 0; k < approaches.size(); ++k)
        heads.push_back(BuildHead(kit, set, static_cast<int>(k) + 1, approaches[k], keep));
    if (approaches.size() == 4) {
        auto* j = set->AddComponent<Perempatan>();
        j->Merah1 = heads[0].merah, j->Hijau1 = heads[0].hijau;
        j->Merah2 = heads[1].merah, j->Hijau2 = heads[1].hijau;
        j->Merah3 = heads[2].merah, j->Hijau3 = heads[2].hijau;
        j->Merah4 = heads[3].merah, j->Hijau4 = heads[3].hijau;
    } else {
        auto* j = set->AddComponent<Pertigaan>();
        j->Merah1 = heads[0].merah, j->Hijau1 = heads[0].hijau;
        j->Merah2 = heads[1].merah, j->Hijau2 = heads[1].hijau;
        j->Merah3 = heads[2].merah, j->Hijau3 = heads[2].hijau;
    }
    return set;
}

}  // namespace

eng::GameObject* BuildJunctionLights(ModelKit& kit, const WorldPlan& plan, const WorldCity& city,
                                     eng::GameObject* root) {
    const std::vector<Approach> approaches = Approaches(plan, city);
    eng::GameObject* lights = kit.Empty(city::kLights, root);
    auto* manager = lights->AddComponent<TrafficLightManager>();
    manager->PerempatanKiri = LightSet(kit, lights, city::kLightsKiri, approaches, 1);
    manager->PerempatanKanan = LightSet(kit, lights, city::kLightsKanan, approaches, -1);
    // Stored with the map's own side on; the manager corrects it for the trip when it starts.
    const bool kanan = plan.traffic() == LajurTraffic::LajurKanan;
    manager->PerempatanKiri->SetActive(!kanan);
    manager->PerempatanKanan->SetActive(kanan);
    return lights;
}

}  // namespace trayek::content

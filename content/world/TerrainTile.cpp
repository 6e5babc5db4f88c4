// A tile's points are taken from its own origin, x = (n - 1) * 3000. The first tile's teleport
// target and arrival points stand on the driving scene's road, so the teleports and a return from
// the second tile put the bus where it can drive on; the other tiles' points wait for their roads.
#include "content/world/TerrainTile.h"

#include <string>

#include "content/ModelKit.h"
#include "content/city/CityBuilder.h"
#include "content/crossings/Crossings.h"
#include "content/world/WorldPlan.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "game/common/SceneNames.h"
#include "game/common/Tags.h"
#include "game/frontend/SceneLoader.h"
#include "game/route/SensorManager.h"
#include "game/route/SignManager.h"
#include "game/route/TeleportPoint.h"

namespace trayek::content {
namespace {

constexpr float kRoadX = 1498.1f;  // the driving scene's lane, inside the first tile
constexpr float kTile = static_cast<float>(SceneNames::kTileSize);

eng::GameObject* Point(ModelKit& kit, const std::string& name, eng::GameObject* parent,
                       eng::Vec3 at, float yaw) {
    eng::GameObject* p = kit.Empty(name, parent, at, {0, yaw, 0});
    p->AddComponent<TeleportPoint>();
    return p;
}

eng::GameObject* Sensor(ModelKit& kit, const std::string& name, eng::GameObject* parent,
                        eng::Vec3 at, bool before, int id) {
    eng::GameObject* s = kit.Empty(name, parent, at);
    s->SetTag(tag::Sensor);
    auto* box = s->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = eng::Vec3(4.0f, 6.0f, 20.0f);
    auto* loader = s->AddComponent<SceneLoader>();
    loader->before = before;
    loader->sensorID = id;
    return s;
}

}  // namespace

void BuildTerrainTile(ModelKit& kit, int n) {
    const float origin = static_cast<float>(n - 1) * kTile;
    const float laneX = n == 1 ? kRoadX : origin + 1500.0f;

    // Children by index: teleport target, arrivals 1 to 4, viewpoints.
    eng::GameObject* data = kit.Empty(SceneNames::TerrainData(n), nullptr);
    Point(kit, "Crane", data, {laneX, 0.5f, 600.0f}, 0.0f);
    Point(kit, "Teleport1", data, {laneX, 0.5f, 40.0f}, 0.0f);
    Point(kit, "Teleport2", data, {laneX, 0.5f, 1180.0f}, 180.0f);
    Point(kit, "Teleport3", data, {laneX + 3.8f, 0.5f, 40.0f}, 0.0f);
    Point(kit, "Teleport4", data, {laneX + 3.8f, 0.5f, 1180.0f}, 180.0f);
    eng::GameObject* views = kit.Empty("CinematicParent", data);
    for (int i = 0; i < 3; ++i)
        kit.Empty("Sudut" + std::to_string(i + 1), views,
                  {laneX + 12.0f, 4.0f, 150.0f + 400.0f * static_cast<float>(i)}, {10, -60, 0});

    // Sensors 1 and 3 lead to the tile before, 2 and 4 to the next, at the tile's two edges.
    eng::GameObject* edges = kit.Empty("SensorPeta", nullptr);
    auto* ends = edges->AddComponent<SensorManager>();
    ends->Sensor1 = Sensor(kit, "Sensor1", edges, {origin + 20.0f, 0, 1000}, true, 2);
    ends->Sensor2 = Sensor(kit, "Sensor2", edges, {origin + kTile - 20.0f, 0, 1000}, false, 1);
    ends->Sensor3 = Sensor(kit, "Sensor3", edges, {origin + 20.0f, 0, 2000}, true, 4);
    ends->Sensor4 = Sensor(kit, "Sensor4", edges, {origin + kTile - 20.0f, 0, 2000}, false, 3);
    // The original of the two copies the manager places, kept out of the way under the ground.
    eng::GameObject* blocker = kit.Empty("Blocker", edges, {origin + 1500.0f, -100.0f, 0.0f});
    blocker->AddComponent<eng::BoxCollider>()->size = eng::Vec3(30.0f, 20.0f, 2.0f);
    ends->Blocker = blocker;

    eng::GameObject* sign = kit.Empty("PapanKota", nullptr, {laneX - 8.0f, 3.0f, 1240.0f});
    auto* names = sign->AddComponent<SignManager>();
    auto label = [&](const char* name, float y) {
        auto* t = kit.Empty(name, sign, {0, y, 0})->AddComponent<eng::TextMesh>();
        t->characterSize = 0.8f;
        return t;
    };
    names->textCurrent = label("KotaIni", 1.0f);
    names->textNext = label("KotaBerikut", 0.0f);
    names->beforeNext = label("KotaSebelum", -1.0f);
    BuildCrossings(kit, WorldPlan::Built(), n);
    BuildCity(kit, WorldPlan::Built(), n);
}

}  // namespace trayek::content

// The tiles lie in a row, so a fixed point of a tile is its own origin plus the point: "Terrain 8"
// closes its far end at x = 21000 + 2850, not at x = 2850 inside the first tile.
#include "game/route/SensorManager.h"

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/scene/Template.h"
#include "game/common/SceneNames.h"

namespace trayek {
namespace {

constexpr float kFirstEndX = 150.0f;  // the first tile's blockers, from its origin
constexpr float kLastEndX = 2850.0f;  // the last tile's blockers, from its origin
constexpr float kBlockerY = 10.0f;
constexpr float kBlockerZ[2] = {2000.0f, 1000.0f};
constexpr float kFirstYaw = 90.0f;
constexpr float kLastYaw = 270.0f;

void Off(eng::GameObject* o) {
    if (o) o->SetActive(false);
}

}  // namespace

eng::Vec3 SensorManager::BlockerPosition(int tile, int which) {
    float origin = static_cast<float>((tile - 1) * SceneNames::kTileSize);
    float x = tile == kFirstTile ? kFirstEndX : kLastEndX;
    return {origin + x, kBlockerY, kBlockerZ[which == 0 ? 0 : 1]};
}

void SensorManager::Start() {
    eng::Scene* scene = gameObject().scene();
    currentScene = scene ? scene->name() : std::string();
    int tile = 0;
    if (currentScene == SceneNames::Terrain(kFirstTile)) {
        tile = kFirstTile;
        Off(Sensor1);
        Off(Sensor3);
    } else if (currentScene == SceneNames::Terrain(kLastTile)) {
        tile = kLastTile;
        Off(Sensor2);
        Off(Sensor4);
    } else {
        return;
    }
    if (!Blocker) return;
    const eng::Quat turn =
        eng::math::Euler({0.0f, tile == kFirstTile ? kFirstYaw : kLastYaw, 0.0f});
    eng::GameObject** made[2] = {&blocker1, &blocker2};
    for (int i = 0; i < 2; ++i) {
        *made[i] = eng::Instantiate(Blocker, BlockerPosition(tile, i), turn);
        if (*made[i]) (*made[i])->transform().SetParent(&transform(), true);
    }
}

void SensorManager::Register() {
    eng::Reflect<SensorManager>("SensorManager")
        .Field("currentScene", &SensorManager::currentScene)
        .Field("Sensor1", &SensorManager::Sensor1)
        .Field("Sensor2", &SensorManager::Sensor2)
        .Field("Sensor3", &SensorManager::Sensor3)
        .Field("Sensor4", &SensorManager::Sensor4)
        .Field("Blocker", &SensorManager::Blocker)
        .Field("blocker1", &SensorManager::blocker1)
        .Field("blocker2", &SensorManager::blocker2);
}

}  // namespace trayek

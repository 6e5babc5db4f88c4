// Traffic of the driving scene.
#include "content/play/TrafficRoad.h"

#include <cmath>
#include <string>

#include "content/DrivingScene.h"
#include "content/ModelKit.h"
#include "content/play/TrafficCars.h"
#include "engine/core/GameObject.h"
#include "game/pooling/RecyclerManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/TrafficPath.h"
#include "game/traffic/TrafficPoint.h"
#include "game/trip/GameManager.h"

namespace trayek::content {
namespace {

struct Density {
    float pointSpacing;  // metres between path points: every point is a spawn spot
    float spawnPeriod;   // seconds between the spawner's passes
};

void BuildPools(ModelKit& kit, const std::vector<std::shared_ptr<eng::Template>>& cars) {
    eng::GameObject* o = kit.Empty("RecyclerManager", nullptr);
    auto* pools = o->AddComponent<RecyclerManager>();
    eng::GameObject* parent = kit.Empty("PoolMobil", nullptr);
    for (int i = 1; i <= kTrafficCarCount; ++i) {
        RecycleBin bin;
        bin.label = "Car" + std::to_string(i);
        bin.Template =
            i <= static_cast<int>(cars.size()) ? cars[static_cast<size_t>(i - 1)] : nullptr;
        // Enough for a dense road 450 m either side of the bus; one made ready in advance so
        // the first fill does not build every car in the same frame.
        bin.MaxItems = 5;
        bin.PreAllocateCount = 1;
        bin.PoolParent = &parent->transform();
        pools->Pools.push_back(bin);
    }
}

// One path along the road's centre; its two lanes lie on the lane centres the bus drives on.
// The points sit halfway between multiples of the spacing, which divides the cities' gap, so
// that no spawn spot falls on a city's spawn point where the bus stands at the start.
void BuildPath(ModelKit& kit, eng::GameObject* group, const DrivingSceneLayout& layout,
               const Density& density) {
    eng::GameObject* o = kit.Empty("JalanUtama", group);
    o->AddComponent<TrafficPath>();
    auto* path = o->AddComponent<TrafficManager>();
    path->numberOfWays = 2;
    path->lineSpacing = std::fabs(layout.laneOffset);
    path->loopPath = false;
    path->spawnPeriod = density.spawnPeriod;
    const float start = -100.0f + 10.0f, end = layout.roadLength - 100.0f - 10.0f;
    const float step = density.pointSpacing;
    int k = static_cast<int>(std::ceil(start / step - 0.5f));
    for (float z = (static_cast<float>(k) + 0.5f) * step; z <= end;
         z = (static_cast<float>(++k) + 0.5f) * step) {
        eng::GameObject* p =
            kit.Empty("Titik" + std::to_string(path->pathPoint.size()), o, {layout.roadX, 0, z});
        p->AddComponent<TrafficPoint>();
        path->pathPoint.push_back(p);
    }
}

}  // namespace

void BuildTraffic(ModelKit& kit, GameManager& trip,
                  const std::vector<std::shared_ptr<eng::Template>>& cars,
                  const DrivingSceneLayout& layout) {
    BuildPools(kit, cars);
    // The spacings divide the cities' gap of 160 m.
    BuildPath(kit, trip.TrafficLow, layout, {80.0f, 8.0f});
    BuildPath(kit, trip.TrafficMedium, layout, {40.0f, 5.0f});
    BuildPath(kit, trip.TrafficHight, layout, {32.0f, 3.0f});
}

}  // namespace trayek::content

// Villages stand in the stretches between the towns, well inside the flat strip along the road,
// so the animals and houses stand at the road's height. A village that would fall on the
// railway, the ferry or a stop moves along the road until it is clear.
#include "content/city/Villages.h"

#include <string>

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/city/CityAssets.h"
#include "content/city/CityNames.h"
#include "content/city/Keepout.h"
#include "content/city/RoadPlace.h"
#include "content/city/Roadside.h"
#include "content/city/Town.h"
#include "content/world/WorldPlan.h"
#include "engine/core/GameObject.h"
#include "game/ambience/WaypointManager.h"
#include "packages/waypoints/WaypointPath.h"

namespace trayek::content {
namespace {

using eng::Vec3;

constexpr float kVillageLength = 120.0f;

void Village(ModelKit& kit, const WorldPlan& plan, eng::GameObject* parent, int n, float x,
             const Keepout& keep) {
    eng::GameObject* v = kit.Empty("Desa" + std::to_string(n), parent);
    const float hw = plan.RoadAt(x).halfWidth;
    int house = 0;
    for (float along = -50.0f; along <= 50.0f; along += 25.0f)
        for (int side : {1, -1}) {
            const float at = x + along + (side > 0 ? 0.0f : 12.0f);
            if (keep.Blocked(at - 8.0f, at + 8.0f, side)) continue;
            PlaceBuilding(kit, plan, v, asset::Houses[(house + n) % 4], at, side, hw + 12.0f,
                          house * 5 + n);
            ++house;
        }
    // Chickens scratch about by the houses on one side, goats and cows graze on the other.
    for (int i = 0; i < 6; ++i) {
        const float at = x - 30.0f + 9.0f * static_cast<float>(i);
        Chicken(kit, v, i + 1, Beside(plan, at, -1, hw + 6.0f + static_cast<float>(i % 3) * 1.5f),
                static_cast<float>(i) * 67.0f);
    }
    for (int i = 0; i < 4; ++i) {
        const float at = x - 20.0f + 12.0f * static_cast<float>(i);
        Goat(kit, v, i + 1, Beside(plan, at, 1, hw + 7.0f + static_cast<float>(i % 2) * 2.0f),
             40.0f + static_cast<float>(i) * 95.0f);
    }
    for (int i = 0; i < 2; ++i)
        Cow(kit, v, i + 1, Beside(plan, x + 35.0f + 6.0f * static_cast<float>(i), 1, hw + 22.0f),
            70.0f + 120.0f * static_cast<float>(i));
    // A third cow ambles about the pasture behind them, grazing at each turn.
    auto* pasture =
        Path(kit, v, "JalurSapi",
             {Beside(plan, x + 30.0f, 1, hw + 26.0f), Beside(plan, x + 42.0f, 1, hw + 20.0f),
              Beside(plan, x + 52.0f, 1, hw + 27.0f)},
             6.0f, true);
    WanderingCow(kit, v, 3, pasture);
}

}  // namespace

void BuildVillages(ModelKit& kit, const WorldPlan& plan, int tile, const Keepout& keep,
                   eng::GameObject* root) {
    eng::GameObject* villages = kit.Empty(city::kVillages, root);
    const float origin = plan.TileOrigin(tile);
    const TownExtent town = TownOf(plan.city(tile));
    int n = 0;
    for (float want : {origin + 450.0f, origin + plan.tileSize() - 420.0f}) {
        // Try the wanted place, then further from the town, then nearer, until one is clear.
        for (float shift : {0.0f, -150.0f, 150.0f, -300.0f, 300.0f}) {
            const float x = want + (want < town.from ? shift : -shift);
            const float half = 0.5f * kVillageLength;
            if (x - half < origin + 60.0f || x + half > origin + plan.tileSize() - 60.0f) continue;
            if (x + half > town.from && x - half < town.to) continue;
            if (plan.OverWater(x) || keep.Blocked(x - half, x + half, 0)) continue;
            Village(kit, plan, villages, ++n, x, keep);
            break;
        }
    }
}

void BuildTownPeople(ModelKit& kit, const WorldPlan& plan, int tile, eng::GameObject* root) {
    using namespace asset;
    eng::GameObject* people = kit.Empty(city::kPeople, root);
    const WorldCity& c = plan.city(tile);
    const float middle = 0.5f * (c.terminalX + c.junction.x);
    const float hw = plan.RoadAt(middle).halfWidth;
    auto along = [&](const std::string& name, int side, float out, float from, float to,
                     float rest) {
        return Path(kit, people, name,
                    {Beside(plan, from, side, out), Beside(plan, 0.5f * (from + to), side, out),
                     Beside(plan, to, side, out)},
                    rest);
    };
    // Two walk the pavements of the middle, one the way to the terminal; the cyclist rides on.
    auto* holder = people->AddComponent<WaypointManager>();
    holder->waypoint1 = along("JalurPejalan1", 1, hw + 2.2f, middle - 90.0f, middle - 20.0f, 4.0f);
    holder->waypoint2 = along("JalurPejalan2", -1, hw + 2.0f, middle + 60.0f, middle - 10.0f, 3.0f);
    holder->waypoint3 =
        along("JalurPejalan3", -1, hw + 2.6f, c.terminalX - 120.0f, c.terminalX - 40.0f, 5.0f);
    holder->waypoint4 = along("JalurSepeda", 1, hw + 2.8f, middle + 40.0f, middle + 200.0f, 2.0f);
    Pedestrian(kit, people, 1, Shirt2, holder->waypoint1, 1.3f);
    Pedestrian(kit, people, 2, Shirt3, holder->waypoint2, 1.1f);
    Pedestrian(kit, people, 3, Shirt1, holder->waypoint3, 1.2f);
    Cyclist(kit, people, holder->waypoint4);
}

}  // namespace trayek::content

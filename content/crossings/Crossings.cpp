// A crossing belongs to the tile of its x; the ferry's tile is that of the middle of its water.
#include "content/crossings/Crossings.h"

#include "content/crossings/FerryCrossing.h"
#include "content/crossings/RailwayCrossing.h"
#include "content/world/WorldPlan.h"

namespace trayek::content {

void BuildCrossings(ModelKit& kit, const WorldPlan& plan, int tile) {
    for (const WorldRailway& railway : plan.railways())
        if (plan.TileOf(railway.x) == tile) BuildRailwayCrossing(kit, plan, railway);
    for (const WorldFerry& ferry : plan.ferries())
        if (plan.TileOf(0.5f * (ferry.from + ferry.to)) == tile)
            BuildFerryCrossing(kit, plan, ferry);
}

}  // namespace trayek::content

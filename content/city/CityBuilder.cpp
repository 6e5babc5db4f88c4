// Everything hangs under one root per tile ("Kota" + n), in groups named in CityNames.h.
#include "content/city/CityBuilder.h"

#include <string>

#include "content/ModelKit.h"
#include "content/city/CityNames.h"
#include "content/city/Junction.h"
#include "content/city/Keepout.h"
#include "content/city/RoadsideStops.h"
#include "content/city/Town.h"
#include "content/city/Villages.h"
#include "content/world/WorldPlan.h"

namespace trayek::content {

// Computes the tile's blocked roadside once, then hands the same spans to the town and village
// builders, with every group parented to one root.
void BuildCity(ModelKit& kit, const WorldPlan& plan, int tile) {
    const WorldCity& city = plan.city(tile);
    const Keepout keep = Keepout::ForTile(plan, tile);
    // The tile number keeps root names distinct: tile 3 gives "Kota3".
    eng::GameObject* root = kit.Empty(city::kRoot + std::to_string(tile), nullptr);
    BuildTown(kit, plan, city, keep, root);
    // Takes no keepout: its poles stand about 9 m from the junction's middle, inside the stretch
    // blocked there.
    BuildJunctionLights(kit, plan, city, root);
    BuildRoadsideStops(kit, plan, tile, root);
    BuildVillages(kit, plan, tile, keep, root);
    BuildTownPeople(kit, plan, tile, root);
}

}  // namespace trayek::content

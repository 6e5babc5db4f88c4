// The margins leave room for what stands at the edge of each place: the light poles at the
// junction's corners, a stop's shelter and the bus halted at it, the crossing's barriers.
#include "content/city/Keepout.h"

#include "content/world/WorldPlan.h"

namespace trayek::content {

void Keepout::Add(float from, float to, int side) {
    spans_.push_back({from, to, side});
}

bool Keepout::Blocked(float from, float to, int side) const {
    for (const Span& s : spans_)
        if ((s.side == 0 || side == 0 || s.side == side) && from <= s.to && to >= s.from)
            return true;
    return false;
}

Keepout Keepout::ForTile(const WorldPlan& plan, int tile) {
    Keepout k;
    const WorldCity& city = plan.city(tile);
    const float jx = city.junction.x;
    if (city.junction.kind == JunctionKind::Perempatan) {
        k.Add(jx - 24.0f, jx + 24.0f, 0);
    } else {
        k.Add(jx - 24.0f, jx + 24.0f, 1);
        k.Add(jx - 14.0f, jx + 14.0f, -1);
    }
    k.Add(city.terminalX - 50.0f, city.terminalX + 50.0f, 1);
    for (const WorldStop& s : plan.stops()) k.Add(s.x - 20.0f, s.x + 20.0f, s.side);
    for (const WorldPickup& p : plan.pickups()) k.Add(p.x - 20.0f, p.x + 20.0f, p.side);
    for (const WorldRailway& r : plan.railways()) k.Add(r.x - 45.0f, r.x + 45.0f, 0);
    for (const WorldFerry& f : plan.ferries()) k.Add(f.from - 60.0f, f.to + 60.0f, 0);
    return k;
}

}  // namespace trayek::content

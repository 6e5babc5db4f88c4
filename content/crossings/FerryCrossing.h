// A ferry crossing: a quay where the road ends on each bank and two roll-on boats, one waiting at
// each quay for the buses heading its way, each on its own side of the channel. A boat carries
// the bus standing in its boarding trigger to the far quay when the sail button is pressed, and
// lowers its bow door there for the bus to drive off.
#pragma once

namespace trayek::content {

class ModelKit;
class WorldPlan;
struct WorldFerry;

/// The crossing's layout, shared by the builder and the tests that check it.
namespace ferry {
inline constexpr float kLength = 44.0f;  // deck length between the doors
inline constexpr float kBeam = 9.0f;
inline constexpr float kDeckTop = 3.0f;     // above the boat's waterline (its origin)
inline constexpr float kBerthGap = 0.5f;    // between the door's hinge and the quay's edge
inline constexpr float kSpeed = 10.0f;      // metres per second over the water
inline constexpr float kCastOff = 3.5f;     // seconds from the sail button to moving off
inline constexpr float kQuayDepth = 30.0f;  // from the quay's edge back to the land
inline constexpr float kQuayHalfWidth = 13.0f;
inline constexpr float kBerthOffset = kBeam / 2 + 0.25f;  // a boat's middle from the road's line
/// The name of the boat that carries buses heading east (+1) or west (-1).
inline const char* BoatName(int direction) {
    return direction > 0 ? "KapalTimur" : "KapalBarat";
}
}  // namespace ferry

void BuildFerryCrossing(ModelKit& kit, const WorldPlan& plan, const WorldFerry& crossing);

}  // namespace trayek::content

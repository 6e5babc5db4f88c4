// A level crossing: a single track at right angles to the road through the whole tile, the
// crossing's deck, two barriers with lamps and bell, the red-light blockers the traffic stops at,
// the approach and departure triggers and a train shuttling to and fro over it.
#pragma once

namespace trayek::content {

class ModelKit;
class WorldPlan;
struct WorldRailway;

/// The crossing's layout, shared by the builder and the tests that check it.
namespace railway {
inline constexpr float kTrackHalfLength = 1000.0f;  // track each way from the road
inline constexpr float kRunHalfLength = 500.0f;     // where the train stops and turns back
inline constexpr float kTriggerDistance = 130.0f;   // "KAclose" / "KAopen" from the road
inline constexpr float kBarrierDistance = 9.0f;     // barriers from the track, along the road
inline constexpr float kTrainSpeed = 16.0f;         // metres per second
inline constexpr float kTurnWait = 8.0f;            // seconds standing at each end
inline constexpr float kSignDistance = 150.0f;      // warning boards before the crossing
inline constexpr float kRailAboveRoad = 0.1f;       // rail heads stand this far out of the road
}  // namespace railway

void BuildRailwayCrossing(ModelKit& kit, const WorldPlan& plan, const WorldRailway& crossing);

}  // namespace trayek::content

// The lit junction of a town: a light head before each approach, for the left-hand and the
// right-hand traffic alike, under one TrafficLightManager that keeps the set of the trip's
// traffic side. Each head's red object carries a trigger tagged "LampuMerah" across the
// approach at its stop line, where a traffic driver's obstacle ray meets it; its green object is
// only seen.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek::content {

class ModelKit;
class WorldPlan;
struct WorldCity;

/// Metres from the junction's middle to the stop line of every approach.
inline constexpr float kStopLineFromMiddle = 9.0f;

/// Builds the junction lights of `city` under `root`.
eng::GameObject* BuildJunctionLights(ModelKit& kit, const WorldPlan& plan, const WorldCity& city,
                                     eng::GameObject* root);

}  // namespace trayek::content

// The passenger stops and goods pick-up sites of the plan that lie in one tile, each on its kerb
// beside the outer lane of the traffic that keeps to that kerb, laid out as the bus's stop
// sensors read them: the sign's trigger first, the waiting passengers (or the crates) second.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek::content {

class ModelKit;
class WorldPlan;

/// Builds the stops and pick-ups of tile `tile` under `root`.
void BuildRoadsideStops(ModelKit& kit, const WorldPlan& plan, int tile, eng::GameObject* root);

}  // namespace trayek::content

// Life beside the road outside and inside the town: a village or two in the countryside of each
// tile with its houses, chickens, goats and cows, and the town's pedestrians and cyclist on its
// pavements.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek::content {

class Keepout;
class ModelKit;
class WorldPlan;

/// The villages of tile `tile` under `root`, clear of the keep-out stretches.
void BuildVillages(ModelKit& kit, const WorldPlan& plan, int tile, const Keepout& keep,
                   eng::GameObject* root);
/// The people walking and riding on the pavements of tile `tile`'s town, under `root`.
void BuildTownPeople(ModelKit& kit, const WorldPlan& plan, int tile, eng::GameObject* root);

}  // namespace trayek::content

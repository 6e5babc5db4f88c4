// A city's built-up stretch of the main road: buildings in rows along both kerbs (shops and
// offices in the middle, houses further out, one mosque and one market hall), trees in the
// gaps, street lamps along the pavements, the bus terminal on its apron and the name signs at
// the two entries.
#pragma once
#include <vector>

namespace eng {
class GameObject;
}

namespace trayek::content {

class Keepout;
class ModelKit;
class WorldPlan;
struct WorldCity;

/// Where the town's buildings stand along the road (world x), for the walkers and the tests.
struct TownExtent {
    float from = 0.0f, to = 0.0f;
};

/// The built-up stretch of a city: from 400 m before its terminal to 400 m past its junction.
TownExtent TownOf(const WorldCity& city);

/// Builds the town of `city` under `root`.
void BuildTown(ModelKit& kit, const WorldPlan& plan, const WorldCity& city, const Keepout& keep,
               eng::GameObject* root);

/// A building of shape `mesh` (a name of the shapes table) facing the road from `side` at x,
/// its front `setback` metres from the centre line, with its collider; for the villages too.
eng::GameObject* PlaceBuilding(ModelKit& kit, const WorldPlan& plan, eng::GameObject* parent,
                               const char* mesh, float x, int side, float setback, int paint);

}  // namespace trayek::content

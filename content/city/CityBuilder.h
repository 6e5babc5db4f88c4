// A terrain tile's town and roadside: the city's buildings, trees and street lamps, its bus
// terminal, the name signs at its two entries, the lit junction, the passenger stops and goods
// pick-ups of the plan, the villages with their animals, and the people on the pavements.
#pragma once
#include "content/world/WorldPlan.h"

namespace trayek::content {

class ModelKit;

/// Builds everything of tile `tile` (1..8) above into the kit's scene, at the plan's places.
void BuildCity(ModelKit& kit, const WorldPlan& plan, int tile);

}  // namespace trayek::content

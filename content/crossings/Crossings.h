// The set pieces that interrupt the road: the railway crossings with their trains and the ferry
// crossings with their boats, placed from the world description into the tiles that hold them.
#pragma once

namespace trayek::content {

class ModelKit;
class WorldPlan;

/// Builds every railway and ferry crossing of `plan` that lies in tile `tile` (1..8).
void BuildCrossings(ModelKit& kit, const WorldPlan& plan, int tile);

}  // namespace trayek::content

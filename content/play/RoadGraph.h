// The driving scene's road graph: a node at each end of the road and at every city's spawn
// point, joined by two-way connections, and the GPS that searches it for the trip's route and
// draws the route on its own layer, which the driving cameras leave out.
#pragma once

namespace trayek::content {

class ModelKit;
struct DrivingSceneLayout;

/// The layer of the GPS route line, seen only by a map view.
inline constexpr int kRouteLayer = 16;

void BuildRoadGraph(ModelKit& kit, const DrivingSceneLayout& layout);

}  // namespace trayek::content

// The destination marker: a gate over the road whose trigger volume, tagged "Finish", ends the
// trip when the bus drives into it.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek::content {

class ModelKit;

/// Builds the marker at the origin (a template: the trip controller places it at the finish).
eng::GameObject* BuildFinishMarker(ModelKit& kit);

}  // namespace trayek::content

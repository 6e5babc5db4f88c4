// What the cinematic camera needs from the trip: the parent of the loaded map's roadside
// viewpoints. The trip controller offers it, so the camera does not depend on the trip.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek {

class CinematicViewpoints {
  public:
    virtual ~CinematicViewpoints() = default;
    /// The object whose children are the viewpoints, or null when the map has none.
    virtual eng::GameObject* CinematicViewpointParent() const = 0;
};

}  // namespace trayek

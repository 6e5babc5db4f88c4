// An authored path: the listed waypoint transforms in order, or the object's children in order
// when the list is empty (so a path can be laid out as a parent with one child per point).
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace pkg {

class Waypoint;

class WaypointPath : public eng::Component {
  public:
    static void Register();

    std::vector<eng::Transform*> points;  // empty: the children of this object

    int count() const;
    /// The transform of point `index`, or null when out of range or unset.
    eng::Transform* Point(int index) const;
    /// The actions of point `index` (its Waypoint component), or null.
    Waypoint* ActionsAt(int index) const;
    /// Length of the polyline through the points, in metres (closing the loop if asked).
    float Length(bool closed = false) const;
};

}  // namespace pkg

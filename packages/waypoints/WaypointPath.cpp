// WaypointPath: point lookup over the explicit list or the children.
#include "packages/waypoints/WaypointPath.h"

#include "engine/core/Reflect.h"
#include "packages/waypoints/Waypoint.h"

namespace pkg {

using namespace eng;

// Presents either the listed transforms or the object's children as one indexed sequence. Point
// checks the range and picks the source, and ActionsAt and Length build on it, so they follow the
// same rule.
void WaypointPath::Register() {
    Reflect<WaypointPath>("WaypointPath").Field("points", &WaypointPath::points);
}

int WaypointPath::count() const {
    return points.empty() ? transform().childCount() : static_cast<int>(points.size());
}

Transform* WaypointPath::Point(int index) const {
    // The range check covers both sources, but a listed entry may itself be null, so callers must
    // test the result.
    if (index < 0 || index >= count()) return nullptr;
    return points.empty() ? transform().GetChild(index) : points[index];
}

Waypoint* WaypointPath::ActionsAt(int index) const {
    Transform* t = Point(index);
    return t ? t->gameObject().GetComponent<Waypoint>() : nullptr;
}

float WaypointPath::Length(bool closed) const {
    float total = 0.0f;
    int n = count();
    // A leg with an unset end adds nothing; the gap is not bridged to the next set point.
    for (int i = 1; i < n; ++i)
        if (Transform* a = Point(i - 1), *b = Point(i); a && b)
            total += math::Distance(a->position(), b->position());
    // Three points with sides 3, 4 and 5 give 7 open and 12 closed.
    if (closed && n > 1)
        if (Transform* a = Point(n - 1), *b = Point(0); a && b)
            total += math::Distance(a->position(), b->position());
    return total;
}

}  // namespace pkg

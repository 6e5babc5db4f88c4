// Moving a gamepad's (or the arrow keys') selection between the controls a pointer can reach: from
// the control it is on to the nearest one that lies the way the stick was pushed.
#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class GameObject;
class Selectable;

class UiNavigation {
  public:
    /// The controls under `root` a pointer could press now (active and interactable), in the
    /// hierarchy's order.
    static std::vector<Selectable*> Targets(GameObject& root);
    /// The control to move to from `from` towards `direction` (screen axes, y up), among those
    /// whose centre lies that way: the nearest of those in the same lane (overlapping `from`
    /// across the way), else the nearest of all, a step aside counting double. Null when none
    /// lies that way. Without `from` (or when it is not among them): the first of `targets` in
    /// reading order, from the top and then from the left.
    static Selectable* Next(const std::vector<Selectable*>& targets, const Selectable* from,
                            Vec2 direction);
    /// The centre of a control on the screen, in pixels.
    static Vec2 CentreOf(const Selectable& control);
};

}  // namespace eng

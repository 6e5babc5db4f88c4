// Turns its own object left or right by 50 degrees in 5-degree steps, one per frame, and back
// again; bound to press-and-release buttons that glance aside.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class CameraRotate : public eng::Component {
  public:
    /// True while a turn routine runs (false as soon as the first of several ends).
    bool isRotating = false;

    /// Turns out to the right (+5 degrees about the local vertical axis per step, 10 steps).
    void KeKanan();
    /// Turns back from the right until the local yaw truncates to 0, at most 10 steps.
    void NoKanan();
    /// Turns out to the left (-5 degrees per step, 10 steps).
    void KeKiri();
    /// Turns back from the left until the local yaw truncates to 0, at most 10 steps.
    void NoKiri();

    static void Register();

  private:
    eng::Routine TurnOut(float step);
    eng::Routine TurnBack(float step);
};

}  // namespace trayek

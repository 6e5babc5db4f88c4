// The showroom camera of the main menu: one finger drags it around the bus on show, two fingers
// zoom it between its limits, and it can circle slowly on its own.
#pragma once
#include "engine/core/Component.h"

namespace eng {
class UiSystem;
}

namespace trayek {

class CameraMenu : public eng::Component {
  public:
    eng::Transform* target = nullptr;  // the point orbited (the showroom spot)
    float distance = 5.0f;             // wanted distance from the target
    float distanceMin = 3.0f;          // closest zoom
    float distanceMax = 15.0f;         // farthest zoom
    float smoothTime = 2.0f;           // easing rate, per second
    float rotationYAxis = 0.0f;        // orbit yaw, degrees (the camera's yaw at start)
    float rotationXAxis = 0.0f;        // orbit pitch, degrees, kept in [0, 50]
    float velocityX = 0.0f;            // yaw speed, degrees per frame
    float velocityY = 0.0f;            // pitch speed, degrees per frame
    bool AutoRotate = false;           // circle on its own
    float orbitingSpeed = 0.2f;        // yaw speed aimed at while circling on its own
    bool uiBlocking = false;           // a pointer is over an on-screen control this frame

    /// Takes the camera's current yaw and pitch again and stops both speeds.
    void ResetValues();
    /// The distance actually used, eased toward `distance`.
    float easedDistance() const { return easedDistance_; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static void Register();

  private:
    float easedDistance_ = 5.0f;
    eng::UiSystem* eventSystem_ = nullptr;
};

}  // namespace trayek

// Keyboard and mouse tilt for desktops.
#include "engine/platform/TiltEmulator.h"

#include <algorithm>
#include <cmath>

namespace eng {

void TiltEmulator::Update(InputState& input, float dt) {
    if (sensor_) {
        input.SetAcceleration(value_);
        return;
    }
    float want = 0;
    if (input.GetKey(kTiltLeftKey)) want -= 1;
    if (input.GetKey(kTiltRightKey)) want += 1;
    float step = rate * std::max(dt, 0.0f);
    // min and max stop the step at the target: from 0.9 toward 1 with a step of 0.2 it lands on 1,
    // not 1.1.
    keyTilt_ = want > keyTilt_ ? std::min(want, keyTilt_ + step) : std::max(want, keyTilt_ - step);

    float dragTilt = 0;
    if (input.GetMouseButton(1)) {
        if (!dragging_) {
            dragging_ = true;
            dragStartX_ = input.mousePosition().x;
        }
        float quarter = std::max(1.0f, input.screenWidth() * 0.25f);
        dragTilt = std::clamp((input.mousePosition().x - dragStartX_) / quarter, -1.0f, 1.0f);
    } else {
        dragging_ = false;
    }
    float x = std::clamp(keyTilt_ + dragTilt, -1.0f, 1.0f);
    // y is chosen to keep the vector one g long: x = 0.6 gives y = -0.8. The inner max keeps
    // rounding from putting a negative number under the root.
    value_ = Vec3(x, -std::sqrt(std::max(0.0f, 1.0f - x * x)), 0.0f);
    input.SetAcceleration(value_);
}

}  // namespace eng

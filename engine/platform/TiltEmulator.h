// Device acceleration on a desktop, so that tilt steering can be played without a phone.
// Hold '[' to tilt left and ']' to tilt right (the tilt eases toward one g and back when let go),
// or drag sideways with the right mouse button held (a quarter of the window width is one g).
// The device lies as if held in landscape: x follows the tilt, y is -1 (gravity), z 0.
#pragma once
#include "engine/core/Input.h"
#include "engine/math/Math.h"

namespace eng {

class TiltEmulator {
  public:
    static constexpr int kTiltLeftKey = '[';
    static constexpr int kTiltRightKey = ']';
    /// g per second while a tilt key is held or after it is let go.
    float rate = 2.0f;

    /// Advances by `dt` from the keys and the right-button drag in `input`, and writes the
    /// acceleration into it. Does nothing while a real sensor reports.
    void Update(InputState& input, float dt);
    /// A real accelerometer reported this value (in g); emulation stops.
    void SetSensor(const Vec3& g) { sensor_ = true, value_ = g; }
    bool hasSensor() const { return sensor_; }
    Vec3 value() const { return value_; }

  private:
    Vec3 value_{0, -1, 0};
    float keyTilt_ = 0;
    bool dragging_ = false;
    float dragStartX_ = 0;
    bool sensor_ = false;
};

}  // namespace eng

// Keyboard and gamepad controls of the desktop build, on top of the touch-first HUD: pedals,
// steering, handbrake and the HUD's switches, sent to the same inputs and handlers the on-screen
// controls use. Lives on a kept object so that it works in every scene.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class DesktopControls : public eng::Component {
  public:
    /// Degrees per second the keys turn the on-screen wheel.
    float wheelTurnSpeed = 540.0f;

    void Update() override;
    void LateUpdate() override;

    /// Creates the kept object carrying the controls (once per engine).
    static void Install(eng::Engine& engine);
    static void Register();
    /// One line per binding, for --help and the README.
    static const char* kBindings;

  private:
    bool pedalsHeld_ = false;  // the keys own the pedal amounts while they are down
    bool steering_ = false;
    float keyAngle_ = 0.0f;
};

}  // namespace trayek

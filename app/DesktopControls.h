// Keyboard and gamepad controls of the desktop build, on top of the touch-first HUD: pedals,
// steering, handbrake, the HUD's switches and the pause panel, sent to the same input amounts
// and handlers the on-screen controls use, as the player's bindings say. It works in the frame's
// controls stage, before the fixed steps, so a key pressed before a frame moves the bus in that
// frame's physics steps.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"

namespace trayek {

class DesktopControls : public eng::System {
  public:
    explicit DesktopControls(eng::Engine& engine) : engine_(engine) {}
    /// Degrees per second the keys turn the on-screen wheel.
    float wheelTurnSpeed = 540.0f;

    eng::FrameStages stages() const override {
        return {eng::FrameStage::Controls, eng::FrameStage::LateUpdates};
    }
    void RunStage(eng::FrameStage stage) override;

    /// Adds the controls to the engine (once per engine) and reads the bindings file at
    /// `bindingsPath` ("" keeps the bindings in memory).
    static DesktopControls* Install(eng::Engine& engine, const std::string& bindingsPath);
    /// The bindings as the help text shows them, for --help and the README.
    static std::string BindingsText();

  private:
    void ReadControls();
    void HoldWheel();
    /// True on the frame an action is pressed: a key or button going down, or an axis pushed
    /// past half way.
    bool PressedNow(const std::string& action);

    eng::Engine& engine_;
    bool pedalsHeld_ = false;  // the keys own the pedal amounts while they are down
    bool steering_ = false;
    float keyAngle_ = 0.0f;
    std::unordered_map<std::string, bool> axisHeld_;
};

}  // namespace trayek

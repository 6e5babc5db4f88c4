// Desktop key and gamepad controls, as the bindings file says.
#include "app/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/camera/CameraController.h"
#include "game/common/Tags.h"
#include "game/input/ControlBindings.h"
#include "game/input/GameInput.h"
#include "game/input/MenuJeda.h"
#include "game/input/Setir.h"

namespace trayek {
namespace {

struct Switch {
    const char* action;
    const char* handler;  // of the trip controller
};

// The HUD's switches: a press calls the same handler as the button.
constexpr Switch kSwitches[] = {
    {"head_lamps", "TombolLampuUtama"},    {"high_beam", "TombolLampuJauh"},
    {"indicator_left", "TombolLampuKiri"}, {"indicator_right", "TombolLampuKanan"},
    {"hazard", "TombolLampuHazard"},       {"horn", "TombolHorn"},
    {"special_horn", "TombolSpecialHorn"}, {"wipers", "TombolWiper"},
    {"door_left", "BukaPintuKiri"},        {"door_right", "BukaPintuKanan"},
    {"board", "AngkutPenumpang"},
};

}  // namespace

std::string DesktopControls::BindingsText() {
    return ControlBindings::Defaults().HelpText() +
           "F11: fullscreen; [ and ]: tilt the device; F3: frame statistics\n";
}

DesktopControls* DesktopControls::Install(eng::Engine& engine, const std::string& bindingsPath) {
    if (auto* existing = engine.GetSystem<DesktopControls>()) return existing;
    ControlBindings::Current().Load(bindingsPath);
    // The camera's own C key would switch twice: the bindings own that key from now on.
    CameraController::ownKeys = false;
    return engine.AddSystem(std::make_unique<DesktopControls>(engine));
}

bool DesktopControls::PressedNow(const std::string& action) {
    const ControlAction* a = ControlBindings::Current().Find(action);
    if (!a) return false;
    const eng::InputState& input = engine_.input();
    bool pressed = false, axisHeld = false;
    for (const eng::InputSource& s : a->sources) {
        if (s.kind() == eng::InputSource::Kind::PadAxis)
            axisHeld = axisHeld || s.Held(input);
        else
            pressed = pressed || s.Pressed(input);
    }
    bool& wasHeld = axisHeld_[action];
    pressed = pressed || (axisHeld && !wasHeld);
    wasHeld = axisHeld;
    return pressed;
}

void DesktopControls::RunStage(eng::FrameStage stage) {
    if (stage == eng::FrameStage::Controls) ReadControls();
    if (stage == eng::FrameStage::LateUpdates) HoldWheel();
}

void DesktopControls::ReadControls() {
    MenuJeda* pause = MenuJeda::Active();
    // The controls page is waiting for a new key: that press is its, not the bus's.
    if (pause && pause->capturing()) return;
    const bool pausePressed = PressedNow("pause");
    const bool helpPressed = PressedNow("help");
    if (pause && pausePressed) pause->TombolJeda();
    if (pause && helpPressed) pause->TombolBantuan();
    if (pause && pause->paused()) {
        // Nothing drives while the panel is open; whatever was held is let go.
        if (pedalsHeld_ || steering_)
            GameInput::accelAmount = GameInput::brakeAmount = GameInput::handbrakeAmount =
                GameInput::steerAmount = 0.0f;
        pedalsHeld_ = steering_ = false;
        return;
    }

    const ControlBindings& b = ControlBindings::Current();
    const eng::InputState& input = engine_.input();
    const float gas = b.Amount("throttle", input);
    const float brake = b.Amount("brake", input);
    const float handbrake = b.Amount("handbrake", input);
    if (gas > 0.0f || brake > 0.0f || handbrake > 0.0f) {
        GameInput::accelAmount = gas;
        GameInput::brakeAmount = brake;
        GameInput::handbrakeAmount = handbrake;
        pedalsHeld_ = true;
    } else if (pedalsHeld_) {
        // Let go of the keys: let go of the pedals too (the on-screen ones take over again).
        GameInput::accelAmount = GameInput::brakeAmount = GameInput::handbrakeAmount = 0.0f;
        pedalsHeld_ = false;
    }

    // The keys turn the on-screen wheel (the default steering) and the steering-button amount,
    // whichever steering mode the player chose; a stick turns the wheel as far as it is pushed.
    const float steer = b.Amount("steer_right", input) - b.Amount("steer_left", input);
    if (steer != 0.0f) {
        // Our own angle: the wheel's spring-back must not pull against a held key.
        if (!steering_) keyAngle_ = Setir::wheelAngle;
        const float target = steer * Setir::maxAngle;
        const float step = wheelTurnSpeed * eng::Time::deltaTime();
        keyAngle_ += std::clamp(target - keyAngle_, -step, step);
        keyAngle_ = std::clamp(keyAngle_, -Setir::maxAngle, Setir::maxAngle);
        Setir::wheelAngle = keyAngle_;
        GameInput::steerAmount = steer;
        steering_ = true;
    } else if (steering_) {
        GameInput::steerAmount = 0.0f;  // the wheel springs back by itself
        steering_ = false;
    }

    if (PressedNow("camera"))
        if (eng::GameObject* rig = engine_.FindObject("MainCamera"))
            if (auto* camera = rig->GetComponent<CameraController>()) camera->NextCameraMode();
    eng::GameObject* controller = engine_.FindWithTag(tag::GameController);
    for (const Switch& s : kSwitches)
        if (PressedNow(s.action) && controller) controller->SendMessage(s.handler);
}

void DesktopControls::HoldWheel() {
    // After the wheel's own step: its spring-back must not undo a held key.
    MenuJeda* pause = MenuJeda::Active();
    if (steering_ && !(pause && pause->paused())) Setir::wheelAngle = keyAngle_;
}

}  // namespace trayek

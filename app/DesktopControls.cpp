// Desktop key and gamepad bindings; see kBindings for the table.
#include "app/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/common/Tags.h"
#include "game/input/GameInput.h"
#include "game/input/Setir.h"

namespace trayek {
namespace {

struct Switch {
    int key;
    const char* pad;  // gamepad button, or null
    const char* handler;
};

// The HUD's switches: a key press calls the same handler as the button.
constexpr Switch kSwitches[] = {
    {'l', nullptr, "TombolLampuUtama"},
    {'j', nullptr, "TombolLampuJauh"},
    {'q', "joystick 1 button 4", "TombolLampuKiri"},
    {'e', "joystick 1 button 5", "TombolLampuKanan"},
    {'x', nullptr, "TombolLampuHazard"},
    {'k', "joystick 1 button 3", "TombolHorn"},
    {'t', nullptr, "TombolSpecialHorn"},
    {'i', nullptr, "TombolWiper"},
    {'o', nullptr, "BukaPintuKiri"},
    {'p', nullptr, "BukaPintuKanan"},
    {'b', "joystick 1 button 2", "AngkutPenumpang"},
};

bool Held(int key, int alt, const char* pad) {
    return eng::Input::GetKey(key) || (alt && eng::Input::GetKey(alt)) ||
           (pad && eng::Input::GetKey(pad));
}

}  // namespace

const char* DesktopControls::kBindings =
    "W/Up gas, S/Down brake, A/D or Left/Right steer, Space handbrake, C camera, L lamps,\n"
    "J high beam, Q/E indicators, X hazard, K horn, T special horn, I wipers, O/P doors,\n"
    "B board passengers, F11 fullscreen; gamepad: A gas, B brake, X board, Y horn,\n"
    "shoulders indicators; [ and ] tilt the device";

void DesktopControls::Update() {
    bool gas = Held('w', eng::key::Up, "joystick 1 button 0");
    bool brake = Held('s', eng::key::Down, "joystick 1 button 1");
    bool handbrake = eng::Input::GetKey(eng::key::Space);
    if (gas || brake || handbrake) {
        GameInput::accelAmount = gas ? 1.0f : 0.0f;
        GameInput::brakeAmount = brake ? 1.0f : 0.0f;
        GameInput::handbrakeAmount = handbrake ? 1.0f : 0.0f;
        pedalsHeld_ = true;
    } else if (pedalsHeld_) {
        // Let go of the keys: let go of the pedals too (the on-screen ones take over again).
        GameInput::accelAmount = GameInput::brakeAmount = GameInput::handbrakeAmount = 0.0f;
        pedalsHeld_ = false;
    }

    eng::GameObject* controller = eng::GameObject::FindWithTag(tag::GameController);
    if (!controller) return;
    for (const Switch& s : kSwitches)
        if (eng::Input::GetKeyDown(s.key) || (s.pad && eng::Input::GetKeyDown(s.pad)))
            controller->SendMessage(s.handler);
}

void DesktopControls::LateUpdate() {
    // After the wheel's own step: the keys turn the on-screen wheel (the default steering) and
    // the steering-button amount, whichever steering mode the player chose.
    float dir = (Held('d', eng::key::Right, nullptr) ? 1.0f : 0.0f) -
                (Held('a', eng::key::Left, nullptr) ? 1.0f : 0.0f);
    if (dir != 0.0f) {
        // Our own angle: the wheel's spring-back must not pull against a held key.
        if (!steering_) keyAngle_ = Setir::wheelAngle;
        keyAngle_ = std::clamp(keyAngle_ + dir * wheelTurnSpeed * eng::Time::deltaTime(),
                               -Setir::maxAngle, Setir::maxAngle);
        Setir::wheelAngle = keyAngle_;
        GameInput::steerAmount = dir;
        steering_ = true;
    } else if (steering_) {
        GameInput::steerAmount = 0.0f;  // the wheel springs back by itself
        steering_ = false;
    }
}

void DesktopControls::Install(eng::Engine& engine) {
    eng::GameObject* o = engine.CreateObject("DesktopControls", engine.persistentScene());
    o->AddComponent<DesktopControls>();
}

void DesktopControls::Register() {
    eng::Reflect<DesktopControls>("DesktopControls")
        .Field("wheelTurnSpeed", &DesktopControls::wheelTurnSpeed);
}

}  // namespace trayek

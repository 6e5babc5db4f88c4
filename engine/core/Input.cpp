// Input state: edges per frame, touches with their movement and age.
#include "engine/core/Input.h"

#include "engine/core/Engine.h"

namespace eng {

// Holds the current input state plus the changes of one frame, and serves both to the game.
// Setters record an edge when a held state really changes, and EndFrame wipes those edges, so it
// has to run after the game has read them. Mouse button 0 can be mirrored as touch 0 through the
// same touch functions that fingers use. The static Input and Screen functions forward to the
// current engine's state.
void InputState::EndFrame(float dt) {
    keysDown_.clear();
    keysUp_.clear();
    buttonsDown_.clear();
    buttonsUp_.clear();
    for (int i = 0; i < 3; ++i) mouseDown_[i] = mouseUp_[i] = false;
    scroll_ = 0;
    // A lifted touch stays listed until here so the game can see its final phase. Dropping it
    // before the loop below matters: indexing sinceChange_ would otherwise recreate the entry
    // TouchUp erased.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.deltaPosition = Vec2(0);
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
            t.phase = TouchPhase::Stationary;
        // Time adds up while a finger rests: three still frames of 0.016 s read about 0.048. The
        // next TouchMove reports that sum and restarts it.
        sinceChange_[t.fingerId] += dt;
        t.deltaTime = sinceChange_[t.fingerId];
    }
}

void InputState::SetKey(int code, bool down) {
    if (down) {
        // insert reports true just when the key was not held, so key repeat makes no second edge.
        // A press and release within one frame leaves both edges set.
        if (keys_.insert(code).second) keysDown_.insert(code);
    } else if (keys_.erase(code)) {
        keysUp_.insert(code);
    }
}

void InputState::SetButton(const std::string& name, bool down) {
    if (down) {
        if (buttons_.insert(name).second) buttonsDown_.insert(name);
    } else if (buttons_.erase(name)) {
        buttonsUp_.insert(name);
    }
}

void InputState::SetAxis(const std::string& name, float value) {
    axes_[name] = value;
}

float InputState::GetAxis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
}

bool InputState::GetButton(std::string_view name) const {
    return buttons_.count(std::string(name)) != 0;
}
bool InputState::GetButtonDown(std::string_view name) const {
    return buttonsDown_.count(std::string(name)) != 0;
}
bool InputState::GetButtonUp(std::string_view name) const {
    return buttonsUp_.count(std::string(name)) != 0;
}

void InputState::SetMouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    // Edges compare against the old state, so they must be worked out before mouse_ is
    // overwritten.
    if (down && !mouse_[b]) mouseDown_[b] = true;
    if (!down && mouse_[b]) mouseUp_[b] = true;
    mouse_[b] = down;
    if (b == 0 && mouseIsTouch) {
        if (down) {
            // mouseTouchId_ is 0 while the mouse acts as a touch and -1 otherwise, which keeps
            // plain hovering from moving a touch.
            mouseTouchId_ = 0;
            TouchDown(0, mousePos_);
        } else if (mouseTouchId_ >= 0) {
            TouchUp(0);
            mouseTouchId_ = -1;
        }
    }
}

void InputState::SetMousePosition(Vec2 pixels) {
    mousePos_ = pixels;
    if (mouseIsTouch && mouseTouchId_ >= 0) TouchMove(0, pixels);
}

void InputState::TouchDown(int fingerId, Vec2 position) {
    // A finger id already in the list restarts its entry, so an id appears at most once.
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) {
            t.position = position;
            t.phase = TouchPhase::Began;
            return;
        }
    touches_.push_back({fingerId, position, Vec2(0), 0.0f, TouchPhase::Began});
    sinceChange_[fingerId] = 0.0f;
}

void InputState::TouchMove(int fingerId, Vec2 position) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) {
            // Moves within one frame add up: x from 10 to 13 to 18 gives a delta of 8.
            t.deltaPosition += position - t.position;
            t.position = position;
            // Began survives a move in the same frame, so the game does not miss the start of the
            // touch.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            t.deltaTime = sinceChange_[fingerId];
            sinceChange_[fingerId] = 0.0f;
        }
}

void InputState::TouchUp(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) t.phase = TouchPhase::Ended;
    sinceChange_.erase(fingerId);
}

Touch InputState::GetTouch(int index) const {
    // An index out of range yields a default Touch, whose finger 0 and phase Began look like a
    // real one; check touchCount first.
    if (index < 0 || index >= touchCount()) return {};
    return touches_[index];
}

namespace {
// Looked up on each call, so the accessors follow whichever engine is current.
InputState& In() {
    return Engine::Current().input();
}
}  // namespace

bool Input::GetKey(int code) {
    return In().GetKey(code);
}
bool Input::GetKeyDown(int code) {
    return In().GetKeyDown(code);
}
bool Input::GetKeyUp(int code) {
    return In().GetKeyUp(code);
}
// The string overloads read named buttons, not keyboard keys.
bool Input::GetKey(std::string_view n) {
    return In().GetButton(n);
}
bool Input::GetKeyDown(std::string_view n) {
    return In().GetButtonDown(n);
}
bool Input::GetKeyUp(std::string_view n) {
    return In().GetButtonUp(n);
}
float Input::GetAxis(std::string_view n) {
    return In().GetAxis(n);
}
bool Input::GetMouseButton(int b) {
    return In().GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    return In().GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return In().GetMouseButtonUp(b);
}
Vec3 Input::mousePosition() {
    return Vec3(In().mousePosition(), 0.0f);
}
int Input::touchCount() {
    return In().touchCount();
}
Touch Input::GetTouch(int i) {
    return In().GetTouch(i);
}
Vec3 Input::acceleration() {
    return In().acceleration();
}
int Screen::width() {
    return In().screenWidth();
}
int Screen::height() {
    return In().screenHeight();
}

}  // namespace eng

// Object paths from a scene root ("CanvasHUD/PanelFinish/TombolFinishNo"): how a recording names
// the buttons the autopilot pressed, and how a playback finds them again.
#pragma once
#include <string>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace trayek {

/// The names from the root down to `object`, joined by '/'.
std::string ObjectPath(const eng::GameObject& object);

/// The object at `path` (active ones first), or null.
eng::GameObject* FindObjectPath(eng::Engine& engine, const std::string& path);

/// Presses the Button of `object` as a click would; false when it has none, is off or disabled.
bool PressButton(eng::GameObject* object);

}  // namespace trayek

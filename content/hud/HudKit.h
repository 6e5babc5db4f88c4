// Helpers of the HUD builder: canvases, rectangles laid out on a 1280 x 720 landscape screen,
// images of the HUD artwork, labels, and controls whose bindings name registered handlers.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UiEvent.h"

namespace eng {
class GameObject;
class Text;
class UiImage;
}  // namespace eng

namespace trayek::content {
class ModelKit;
}

namespace trayek::content::hud {

/// Where a rectangle goes: the point of the parent it hangs from (0..1 both ways; it is also the
/// rectangle's own pivot), its offset from there and its size, in canvas units.
struct Place {
    eng::Vec2 anchor{0.5f};
    eng::Vec2 at{0.0f};
    eng::Vec2 size{100.0f};
};

using Calls = std::vector<eng::UiCall>;

/// The strip along the top that the advert banner may take (at most 90 units of the reference
/// screen tall, at the screen's own scale, whatever the UI size) with a gap under it: dialogs
/// and pages keep below it.
inline constexpr float kBannerClear = 98.0f;
/// How far a dialog keeps from the screen's other edges when it has to shrink to fit.
inline constexpr float kDialogMargin = 12.0f;

class HudKit {
  public:
    explicit HudKit(ModelKit& kit) : kit_(kit) {}

    /// A root canvas of the reference resolution; higher orders draw on top.
    eng::GameObject* Canvas(const std::string& name, int order);
    eng::GameObject* Rect(const std::string& name, eng::GameObject* parent, const Place& place);
    /// A dialog or page: it stays whole on the screen below the banner's strip, shrinking when the
    /// screen (at the player's UI size) has no room for it.
    eng::GameObject* Dialog(const std::string& name, eng::GameObject* parent, const Place& place);
    /// A rectangle filling its parent, `inset` in from every side.
    eng::GameObject* Stretch(const std::string& name, eng::GameObject* parent, float inset = 0.0f);

    /// An image on `o`: the named texture (none: plain colour) tinted by `colour`.
    eng::UiImage* Image(eng::GameObject* o, const char* texture, eng::Color colour);
    /// A picture that lets pointers through to what is under it.
    eng::UiImage* Picture(const std::string& name, eng::GameObject* parent, const Place& place,
                          const char* texture, eng::Color colour);
    eng::Text* Label(const std::string& name, eng::GameObject* parent, const Place& place,
                     const std::string& text, int fontSize, eng::Color colour = eng::Color(1.0f),
                     eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter);

    /// A button firing `calls` on a click.
    eng::GameObject* Button(const std::string& name, eng::GameObject* parent, const Place& place,
                            const char* texture, eng::Color colour, Calls calls);
    /// A control held down: `press` when a pointer goes down on it, `release` when it comes up.
    eng::GameObject* Hold(const std::string& name, eng::GameObject* parent, const Place& place,
                          const char* texture, eng::Color colour, Calls press, Calls release);

    /// A binding to a registered handler of `component` on `target`; a handler that is not
    /// registered is a content error (one line; ok() turns false).
    eng::UiCall Call(eng::GameObject* target, const char* component, const char* method);
    eng::UiCall Call(eng::GameObject* target, const char* component, const char* method,
                     float argument);
    /// The binding when the handler is registered, otherwise none and one warning line: for
    /// dialog buttons whose handlers belong to a later part of the trip controller.
    Calls CallIfPresent(eng::GameObject* target, const char* component, const char* method);

    ModelKit& kit() const { return kit_; }
    bool ok() const { return ok_; }

  private:
    bool HasMethod(const char* component, const char* method) const;

    ModelKit& kit_;
    bool ok_ = true;
};

}  // namespace trayek::content::hud

// Bindings are checked against the type registry while the HUD is built, so a misspelt handler
// is caught when the content is written rather than when a player presses the button.
#include "content/hud/HudKit.h"

#include <fmt/format.h>

#include "content/ModelKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace trayek::content::hud {

// The null parent makes this a root object, so each canvas stands apart from the others and is
// ordered against them by `order` alone.
eng::GameObject* HudKit::Canvas(const std::string& name, int order) {
    eng::GameObject* o = kit_.Empty(name, nullptr);
    auto* canvas = o->AddComponent<eng::Canvas>();
    canvas->sortingOrder = order;
    // With the height matched, a 2400 x 1080 screen has a scale of 1.5 and gives a canvas of 1600
    // x 720 units.
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 1.0f;  // landscape: keep the height, let wide screens add room
    eng::RectTransform::Require(*o);
    return o;
}

eng::GameObject* HudKit::Rect(const std::string& name, eng::GameObject* parent,
                              const Place& place) {
    eng::GameObject* o = kit_.Empty(name, parent);
    auto& r = eng::RectTransform::Require(*o);
    // Both anchors are the same point, so the size delta is the full size and doesn't depend on
    // the parent. With anchor {1, 1}, offset {-110, -84} and size 180, the rectangle spans 290 to
    // 110 units left of the parent's right edge, and its top is 84 units below the parent's.
    r.SetAnchors(place.anchor, place.anchor);
    r.SetPivot(place.anchor);
    r.SetAnchoredPosition(place.at);
    r.SetSizeDelta(place.size);
    return o;
}

eng::GameObject* HudKit::Dialog(const std::string& name, eng::GameObject* parent,
                                const Place& place) {
    eng::GameObject* o = Rect(name, parent, place);
    eng::RectTransform::Require(*o).SetFit(true, kDialogMargin, kBannerClear);
    return o;
}

eng::GameObject* HudKit::Stretch(const std::string& name, eng::GameObject* parent, float inset) {
    eng::GameObject* o = kit_.Empty(name, parent);
    auto& r = eng::RectTransform::Require(*o);
    r.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    r.SetAnchoredPosition({0.0f, 0.0f});
    // The anchors sit on the parent's corners, so the delta is added to the parent's size: an
    // inset of 4 in a parent 180 wide leaves 172. A negative inset makes the rectangle larger than
    // its parent.
    r.SetSizeDelta({-2.0f * inset, -2.0f * inset});
    return o;
}

eng::UiImage* HudKit::Image(eng::GameObject* o, const char* texture, eng::Color colour) {
    auto* image = o->AddComponent<eng::UiImage>();
    // A null name leaves the image's texture field as the component created it.
    if (texture) image->texture = kit_.Get<eng::Texture>(texture);
    image->color = colour;
    // `raycastTarget` keeps the component's default here; callers whose image must not take
    // pointers clear it on the returned pointer, as Picture does.
    return image;
}

eng::UiImage* HudKit::Picture(const std::string& name, eng::GameObject* parent, const Place& place,
                              const char* texture, eng::Color colour) {
    eng::UiImage* image = Image(Rect(name, parent, place), texture, colour);
    image->raycastTarget = false;
    return image;
}

eng::Text* HudKit::Label(const std::string& name, eng::GameObject* parent, const Place& place,
                         const std::string& text, int fontSize, eng::Color colour,
                         eng::TextAnchor alignment) {
    auto* t = Rect(name, parent, place)->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = colour;
    t->alignment = alignment;
    t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    t->verticalOverflow =
        eng::VerticalWrapMode::Overflow;  // a line a little taller than its box still shows
    // Labels are laid over buttons, and a caption that took the pointer would keep the press from
    // the control beneath.
    t->raycastTarget = false;
    return t;
}

eng::GameObject* HudKit::Button(const std::string& name, eng::GameObject* parent,
                                const Place& place, const char* texture, eng::Color colour,
                                Calls calls) {
    eng::GameObject* o = Rect(name, parent, place);
    Image(o, texture, colour);
    // An empty list is allowed, which is what CallIfPresent hands over for a handler that isn't
    // registered; a click then calls nothing.
    o->AddComponent<eng::Button>()->onClick.calls = std::move(calls);
    return o;
}

// Works like Button, but hangs its two lists on the separate down and up events instead of a
// click, so whatever `press` starts has to be ended by `release`.
eng::GameObject* HudKit::Hold(const std::string& name, eng::GameObject* parent, const Place& place,
                              const char* texture, eng::Color colour, Calls press, Calls release) {
    eng::GameObject* o = Rect(name, parent, place);
    Image(o, texture, colour);
    o->AddComponent<eng::Selectable>();  // darkens the control while it is held
    auto* trigger = o->AddComponent<eng::PointerEventTrigger>();
    trigger->triggers = {{eng::PointerEventType::PointerDown, std::move(press)},
                         {eng::PointerEventType::PointerUp, std::move(release)}};
    return o;
}

bool HudKit::HasMethod(const char* component, const char* method) const {
    const eng::TypeInfo* type = eng::TypeRegistry::Get().Find(component);
    // An unknown component and an unknown method both give false; the null test must come first,
    // as there is no type to search in the first case.
    return type && type->FindMethod(method);
}

eng::UiCall HudKit::Call(eng::GameObject* target, const char* component, const char* method) {
    if (!HasMethod(component, method)) {
        eng::Log::Error(fmt::format(
            "content: the HUD binds {}.{}, which is not a registered handler", component, method));
        // Nothing in this class sets the flag back to true, so one bad binding marks the whole
        // build. The binding is still returned, which lets building go on and report further bad
        // names in the same run.
        ok_ = false;
    }
    return eng::UiCall{target, component, method};
}

// The name is checked by the other overload, which doesn't look at parameters; the handler named
// here has to be one that takes a float.
eng::UiCall HudKit::Call(eng::GameObject* target, const char* component, const char* method,
                         float argument) {
    eng::UiCall call = Call(target, component, method);
    call.arg = eng::UiCallArg::Float;
    call.floatArg = argument;
    return call;
}

// Returns a list rather than a single call so that "no binding" can be expressed as an empty one,
// ready to pass to a button. Unlike Call, it leaves ok() unchanged.
Calls HudKit::CallIfPresent(eng::GameObject* target, const char* component, const char* method) {
    if (HasMethod(component, method)) return {eng::UiCall{target, component, method}};
    eng::Log::Warning(
        fmt::format("content: {} has no handler {} yet; its HUD button is left without a binding",
                    component, method));
    return {};
}

}  // namespace trayek::content::hud

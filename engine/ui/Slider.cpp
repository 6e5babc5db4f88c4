// Slider: value, pointer tracking along its axis, fill and handle anchors.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Maps a number in a range to anchors on two optional rectangles, and pointer positions back to
// that number. A press or drag goes through FollowPointer, which makes a 0..1 fraction of the
// screen point, then SetNormalizedValue and SetValue, which clamps, moves the rectangles and fires
// the event. The value is stored in the range's own units and the fraction derived when needed, so
// writing minValue, maxValue or direction directly moves nothing until UpdateVisuals next runs.
template <>
inline const std::vector<std::string>& EnumNames<SliderDirection>() {
    static const std::vector<std::string> names = {"LeftToRight", "RightToLeft", "BottomToTop",
                                                   "TopToBottom"};
    return names;
}

float Slider::Clamp(float v) const {
    // std::clamp requires its low bound not to exceed its high one, while minValue may be the
    // larger for a range that runs downwards.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float next = Clamp(v);
    // Compared after clamping, so dragging on past an end stays silent: with a maximum of 1 and a
    // value of 1, SetValue(5) returns here.
    if (next == value_) return;
    value_ = next;
    // The value and the rectangles are up to date before listeners run, so a listener reading the
    // slider sees the new state.
    UpdateVisuals();
    onValueChanged.Invoke(name(), "onValueChanged", value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also holds for a downward range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::Awake() {
    Selectable::Awake();
    // Registration binds the value field straight to value_, so a loaded value has bypassed Clamp.
    // This brings it into range and places the rectangles without firing the event.
    SetValueWithoutNotify(value_);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (fillRect) {
        Vec2 lo(0.0f), hi(1.0f);
        // A reversed fill grows from the far end: at n = 0.25 it spans anchors 0.75 to 1.
        if (reversed)
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fillRect->SetAnchors(lo, hi);
    }
    if (handleRect) {
        Vec2 lo(0.0f), hi(1.0f);
        // Both anchors coincide along the axis, so the handle keeps its own length there, while
        // across the axis it stretches over the whole parent.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handleRect->SetAnchors(lo, hi);
    }
}

void Slider::FollowPointer(Vec2 screen) {
    // The area the value spans: the handle's or the fill's parent, else the slider itself.
    RectTransform* area = nullptr;
    // The handle's parent is preferred; the fill's is tried when there is no handle or its parent
    // has no RectTransform.
    for (RectTransform* r : {handleRect, fillRect})
        if (!area && r && r->transform().parent())
            area = r->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    UiRect r = area->rect();
    float extent = r.size()[axis];
    if (extent <= 0.0f) return;
    // Both terms are relative to the area's pivot, so the pivot cancels out. With a width of 200
    // and a centred pivot, a local x of 50 gives (50 + 100) / 200 = 0.75.
    float n = (area->ScreenToLocal(screen)[axis] - r.min()[axis]) / extent;
    SetNormalizedValue(reversed ? 1.0f - n : n);
}

bool Slider::HandlesPointer(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::Drag;
}

void Slider::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    // The base sees presses and releases for the pressed flag and tint; drags leave both alone.
    if (type == PointerEventType::PointerDown || type == PointerEventType::PointerUp)
        Selectable::OnPointerEvent(type, data);
    // Checked on each drag too, so a slider disabled in mid-drag stops following the pointer.
    if ((type == PointerEventType::PointerDown || type == PointerEventType::Drag) &&
        IsInteractable())
        FollowPointer(data.position);
}

void Slider::Register() {
    Reflect<Slider>("Slider")
        .Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

}  // namespace eng

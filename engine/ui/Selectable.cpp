// Selectable: press state and tints.
#include "engine/ui/Selectable.h"

#include "engine/core/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Turns pointer events into a pressed flag, and that flag together with the interactable state
// into a tint on one graphic. OnPointerEvent updates the flag or forwards a click to OnClick, then
// refreshes the tint. Derived controls can override the event methods and hand on just the events
// they want treated this way.
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

Graphic* Selectable::graphic() const {
    return targetGraphic ? targetGraphic : GetComponent<Graphic>();
}

void Selectable::RefreshTint() {
    RefreshTint(CanvasGroup::Resolve(gameObject()).interactable);
}

void Selectable::RefreshTint(bool groupsInteractable) {
    Graphic* g = graphic();
    if (!g) return;
    // The same test as IsInteractable, but with the groups' answer passed in, so a caller already
    // walking the tree spares a CanvasGroup::Resolve per control.
    const bool on = interactable && isActiveAndEnabled() && groupsInteractable;
    g->SetTint(!on ? disabledColor : pressed_ ? pressedColor : normalColor);
}

bool Selectable::HandlesPointer(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::PointerClick;
}

void Selectable::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    switch (type) {
        case PointerEventType::PointerDown:
            pressed_ = IsInteractable();
            break;
        case PointerEventType::PointerUp:
            pressed_ = false;
            break;
        case PointerEventType::PointerClick:
            // Tested again at the click, since the control may have been disabled between press
            // and release.
            if (IsInteractable()) OnClick(data);
            break;
        default:
            break;
    }
    RefreshTint();
}

void Selectable::OnDisable() {
    // Dropped here because the release may not reach a disabled control, which would then come
    // back looking pressed.
    pressed_ = false;
    RefreshTint();
}

void Selectable::Register() {
    Reflect<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

}  // namespace eng

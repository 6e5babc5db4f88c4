// Button: fires its bindings on click.
#include "engine/ui/Button.h"

#include "engine/core/Reflect.h"

namespace eng {

void Button::OnClick(PointerEventData&) {
    onClick.Invoke(name(), "onClick");
}

// Checks IsInteractable itself because OnClick invokes without a check; both pass the same name
// and event, so bindings see no difference.
void Button::Press() {
    if (IsInteractable()) onClick.Invoke(name(), "onClick");
}

void Button::Register() {
    Reflect<Button>("Button")
        .Base<Selectable>()
        .Field("onClick", &Button::onClick)
        .Method("Press", &Button::Press);
}

}  // namespace eng

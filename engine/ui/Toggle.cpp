// Toggle: state, check mark, change events.
#include "engine/ui/Toggle.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Keeps an on/off state and mirrors it in the check mark. A click goes through SetIsOn, which
// stores the state and updates the check mark by way of SetIsOnWithoutNotify and only then fires
// onValueChanged.
void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again fires nothing, so a handler that sets the toggle to the
    // value it was given does not start a loop.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(name(), "onValueChanged", on);
}

void Toggle::OnClick(PointerEventData&) {
    SetIsOn(!isOn_);
}

void Toggle::ShowState() {
    if (checkGraphic) checkGraphic->SetEnabled(isOn_);
}

void Toggle::Register() {
    Reflect<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("checkGraphic", &Toggle::checkGraphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace eng

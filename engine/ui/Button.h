// A push button: a click (down and up on it) while interactable fires onClick — the bindings of
// the scene file by name, then the C++ listeners.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public Selectable {
  public:
    UiEvent<> onClick;

    /// Fires onClick as a click would (when interactable); for the console and tests.
    void Press();

    static void Register();

  protected:
    void OnClick(PointerEventData& data) override;
};

}  // namespace eng

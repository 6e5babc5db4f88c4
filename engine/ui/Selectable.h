// Base of the controls a pointer works (buttons, toggles, sliders): whether it is interactable
// (itself and every canvas group above it) and the tint it gives its target graphic for the
// normal, pressed and disabled states.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Graphic;

class Selectable : public Component, public PointerHandler {
  public:
    bool interactable = true;
    /// The graphic tinted by the state; null: the graphic on this object.
    Graphic* targetGraphic = nullptr;
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable, enabled, active, and allowed by every canvas group above.
    bool IsInteractable() const;
    /// A pointer went down on this control and has not come up.
    bool isPressed() const { return pressed_; }
    Graphic* graphic() const;
    /// Gives the target graphic the tint of the current state.
    void RefreshTint();
    /// The same, with what the canvas groups above allow already known (the UI's tree walk).
    void RefreshTint(bool groupsInteractable);

    bool HandlesPointer(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

    void OnDisable() override;
    static void Register();

  protected:
    /// A click (down and up on this control) while interactable.
    virtual void OnClick(PointerEventData& /*data*/) {}

  private:
    bool pressed_ = false;
};

}  // namespace eng

// An on/off switch: a click flips it; its graphic (a check mark) shows while it is on.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Toggle : public Selectable {
  public:
    /// Shown while on, hidden while off.
    Graphic* checkGraphic = nullptr;
    /// Fired with the new state whenever it changes.
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Start() override { ShowState(); }
    static void Register();

  protected:
    void OnClick(PointerEventData& data) override;

  private:
    void ShowState();
    bool isOn_ = true;
};

}  // namespace eng

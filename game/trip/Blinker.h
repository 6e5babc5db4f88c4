// A blinking label: switches a scene object on and off every `waktu` seconds while blinking.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class Blinker : public eng::Component {
  public:
    /// The object that blinks.
    eng::GameObject* flashing_Label = nullptr;
    /// Seconds between toggles.
    float waktu = 0.5f;

    /// Flips the label's active state.
    void FlashLabel();
    /// Flips the label now and then every `waktu` seconds.
    void activeBlinker();
    /// Stops blinking and leaves the label visible.
    void disableBlinker();

    static void Register();
};

}  // namespace trayek

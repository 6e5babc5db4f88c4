// The bus's wipers: two arms with a wiping animator each and the object of the wiper sound.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class VehicleWiper : public eng::Component {
  public:
    eng::GameObject* WiperKiri = nullptr;
    eng::GameObject* WiperKanan = nullptr;
    eng::GameObject* SuaraWiper = nullptr;

    /// Finds the wiper parts of the model by name and stores them (authoring).
    void Generate();

    /// Silences the wiper sound as the bus is made.
    void Awake() override;

    static void Register();
};

}  // namespace trayek

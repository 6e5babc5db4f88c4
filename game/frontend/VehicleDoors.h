// The bus's door pivots: the vehicle controls swing each toward a target rotation.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class VehicleDoors : public eng::Component {
  public:
    // Pintu
    eng::Transform* PintuKiri = nullptr;     // left passenger door
    eng::Transform* PintuDouble1 = nullptr;  // first leaf of the double door
    eng::Transform* PintuDouble2 = nullptr;  // second leaf of the double door
    eng::Transform* PintuKanan = nullptr;    // right passenger door
    eng::Transform* PintuAtas = nullptr;     // engine hatch ("Pintu_Mesin")
    eng::Transform* PintuBawah = nullptr;    // luggage-bay door ("Pintu_Bagasi")

    /// Finds the door parts of the model by name and stores them (authoring).
    void Generate();

    static void Register();
};

}  // namespace trayek

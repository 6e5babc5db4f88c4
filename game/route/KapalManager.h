// On the player's bus: notices that the bus stands on the ferry's boarding point.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class KapalManager : public eng::Component {
  public:
    eng::GameObject* Parent = nullptr;  // parent of the boarding trigger: the ferry
    eng::GameObject* Tanda = nullptr;   // the boarding trigger (tag "Kapal")
    eng::GameObject* Barang = nullptr;  // the ferry (the same object as Parent)
    bool KapalMaju = false;             // the bus stands in the ferry's boarding trigger

    static void Register();
};

}  // namespace trayek

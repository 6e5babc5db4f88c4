// On the player's bus: notices that the bus stands on the ferry's boarding point.
#pragma once
#include "engine/core/Component.h"
#include "game/common/ObjectRef.h"

namespace trayek {

class KapalManager : public eng::Component {
  public:
    ObjectRef Parent;        // parent of the boarding trigger: the ferry
    ObjectRef Tanda;         // the boarding trigger (tag "Kapal")
    ObjectRef Barang;        // the ferry (the same object as Parent)
    bool KapalMaju = false;  // the bus stands in the ferry's boarding trigger

    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    /// A ferry that went with its tile lowers the flag.
    void FixedUpdate() override;

    static void Register();
};

}  // namespace trayek

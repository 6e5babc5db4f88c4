// On the player's bus: notices that the bus stands at a goods pick-up site.
#pragma once
#include "engine/core/Component.h"
#include "game/common/ObjectRef.h"
#include "game/route/StopReader.h"

namespace trayek {

class PickupManager : public eng::Component {
  public:
    eng::GameObject* pickupPoint = nullptr;  // where the load rides; its first child is the load
    ObjectRef Parent;                        // root of the site last touched (it may unload)
    ObjectRef Tanda;                         // its sign (the trigger's object)
    ObjectRef Barang;                        // its goods object (child 1 of Parent)
    bool Pickup = false;                     // the bus stands in a site's trigger volume

    /// While a goods site's sign stays in the bus's trigger volume: take the site.
    void OnTriggerStay(eng::Collider& other) override;
    /// Leaving a site's sign lowers the flag; the references stay.
    void OnTriggerExit(eng::Collider& other) override;
    /// A site that went with its tile lowers the flag.
    void FixedUpdate() override;

    static void Register();

  private:
    StopReader reader_{"PickupManager"};
};

}  // namespace trayek

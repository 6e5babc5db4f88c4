// On the player's bus: notices that the bus stands at a goods pick-up site.
#pragma once
#include "engine/core/Component.h"
#include "game/route/StopReader.h"

namespace trayek {

class PickupManager : public eng::Component {
  public:
    eng::GameObject* pickupPoint = nullptr;  // where the load rides; its first child is the load
    eng::GameObject* Parent = nullptr;       // root of the site last touched
    eng::GameObject* Tanda = nullptr;        // its sign (the trigger's object)
    eng::GameObject* Barang = nullptr;       // its goods object (child 1 of Parent)
    bool Pickup = false;                     // the bus stands in a site's trigger volume

    /// While a goods site's sign stays in the bus's trigger volume: take the site.
    void OnTriggerStay(eng::Collider& other) override;
    /// Leaving a site's sign lowers the flag; the references stay.
    void OnTriggerExit(eng::Collider& other) override;

    static void Register();

  private:
    StopReader reader_{"PickupManager"};
};

}  // namespace trayek

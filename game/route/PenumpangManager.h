// On the player's bus: notices that the bus stands at a passenger stop and lists its passengers.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/route/StopReader.h"

namespace trayek {

class PenumpangManager : public eng::Component {
  public:
    eng::GameObject* pickupPoint = nullptr;  // where a boarded passenger group rides (scene-set)
    eng::GameObject* Parent = nullptr;       // root of the stop last touched
    eng::GameObject* Tanda = nullptr;        // its stop sign (the trigger's object)
    eng::GameObject* Barang = nullptr;       // its passenger group (child 1 of Parent)
    bool Penumpang = false;                  // the bus stands in a stop's trigger volume
    std::vector<eng::GameObject*> daftarPenumpang;  // the passengers of Barang, in child order

    /// While a passenger stop's sign stays in the bus's trigger volume: take the stop and list
    /// its passengers.
    void OnTriggerStay(eng::Collider& other) override;
    /// Leaving a stop's sign lowers the flag; the references stay.
    void OnTriggerExit(eng::Collider& other) override;

    static void Register();

  private:
    StopReader reader_{"PenumpangManager"};
};

}  // namespace trayek

// On the player's bus: notices that the bus stands at a passenger stop and lists its passengers.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/common/ObjectRef.h"
#include "game/route/StopReader.h"

namespace trayek {

class PenumpangManager : public eng::Component {
  public:
    eng::GameObject* pickupPoint = nullptr;  // where a boarded passenger group rides (scene-set)
    // The stop lives in a terrain tile, which may unload under the bus: every reference reads
    // back null once its object is gone.
    ObjectRef Parent;                        // root of the stop last touched
    ObjectRef Tanda;                         // its stop sign (the trigger's object)
    ObjectRef Barang;                        // its passenger group (child 1 of Parent)
    bool Penumpang = false;                  // the bus stands in a stop's trigger volume
    std::vector<ObjectRef> daftarPenumpang;  // the passengers of Barang, in child order

    /// The passengers still there, in child order.
    std::vector<eng::GameObject*> passengers() const;

    /// A stop that went with its tile lowers the flag and forgets the passengers.
    void FixedUpdate() override;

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

// PickupManager: the goods pick-up site the bus stands at.
#include "game/route/PickupManager.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

namespace trayek {

// Keeps the goods site at the bus current by reading it again on every trigger report: Pickup and
// the three references are updated together or, when the layout is rejected, not at all.
// FixedUpdate covers a sign that vanished without an exit report.
void PickupManager::OnTriggerStay(eng::Collider& other) {
    if (!other.CompareTag(tag::Pickup)) return;
    StopLayout site;
    if (!reader_.Read(*this, other, site)) return;
    Pickup = true;
    Parent = site.root;
    Tanda = site.sign;
    Barang = site.group;
}

void PickupManager::OnTriggerExit(eng::Collider& other) {
    if (other.CompareTag(tag::Pickup)) Pickup = false;
}

void PickupManager::FixedUpdate() {
    if (Pickup && Tanda.lost()) Pickup = false;
}

void PickupManager::Register() {
    eng::Reflect<PickupManager>("PickupManager")
        .Field("pickupPoint", &PickupManager::pickupPoint)
        .Field("Pickup", &PickupManager::Pickup);
}

}  // namespace trayek

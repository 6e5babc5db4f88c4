// KapalManager: the boarding trigger's parent is the ferry that carries the bus.
#include "game/route/KapalManager.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

namespace trayek {

// Raises KapalMaju and records the volume and its parent for as long as contact with a "Kapal"
// volume is reported. Leaving lowers only the flag; the recorded references stay set.
void KapalManager::OnTriggerStay(eng::Collider& other) {
    if (!other.CompareTag(tag::Kapal)) return;
    eng::Transform* parent = other.transform().parent();
    KapalMaju = true;
    Parent = parent ? &parent->gameObject() : nullptr;
    Tanda = &other.gameObject();
    Barang = Parent;
}

void KapalManager::OnTriggerExit(eng::Collider& other) {
    if (other.CompareTag(tag::Kapal)) KapalMaju = false;
}

void KapalManager::FixedUpdate() {
    // A volume that disappears may never report an exit, so the lost reference ends the contact
    // instead.
    if (KapalMaju && Tanda.lost()) KapalMaju = false;
}

void KapalManager::Register() {
    eng::Reflect<KapalManager>("KapalManager").Field("KapalMaju", &KapalManager::KapalMaju);
}

}  // namespace trayek

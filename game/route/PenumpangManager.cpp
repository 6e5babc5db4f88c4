// PenumpangManager: the passenger stop the bus stands at, with its waiting passengers.
#include "game/route/PenumpangManager.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

namespace trayek {

void PenumpangManager::OnTriggerStay(eng::Collider& other) {
    if (!other.CompareTag(tag::Penumpang)) return;
    StopLayout stop;
    if (!reader_.Read(*this, other, stop)) return;
    Penumpang = true;
    Parent = stop.root;
    Tanda = stop.sign;
    Barang = stop.group;
    // Rebuilt on every report: the list always matches the group as it is now.
    eng::Transform& group = Barang->transform();
    daftarPenumpang.assign(static_cast<size_t>(group.childCount()), nullptr);
    for (int i = 0; i < group.childCount(); ++i)
        daftarPenumpang[static_cast<size_t>(i)] = &group.GetChild(i)->gameObject();
}

void PenumpangManager::OnTriggerExit(eng::Collider& other) {
    if (other.CompareTag(tag::Penumpang)) Penumpang = false;
}

void PenumpangManager::Register() {
    eng::Reflect<PenumpangManager>("PenumpangManager")
        .Field("pickupPoint", &PenumpangManager::pickupPoint)
        .Field("Parent", &PenumpangManager::Parent)
        .Field("Tanda", &PenumpangManager::Tanda)
        .Field("Barang", &PenumpangManager::Barang)
        .Field("Penumpang", &PenumpangManager::Penumpang)
        .Field("daftarPenumpang", &PenumpangManager::daftarPenumpang);
}

}  // namespace trayek

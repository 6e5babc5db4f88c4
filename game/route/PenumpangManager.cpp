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
    daftarPenumpang.clear();
    for (int i = 0; i < group.childCount(); ++i)
        daftarPenumpang.emplace_back(&group.GetChild(i)->gameObject());
}

std::vector<eng::GameObject*> PenumpangManager::passengers() const {
    std::vector<eng::GameObject*> out;
    for (const ObjectRef& p : daftarPenumpang)
        if (eng::GameObject* o = p.get()) out.push_back(o);
    return out;
}

void PenumpangManager::FixedUpdate() {
    // No exit is reported for a trigger that was destroyed, so the flag is dropped here.
    if (Penumpang && Tanda.lost()) {
        Penumpang = false;
        daftarPenumpang.clear();
    }
}

void PenumpangManager::OnTriggerExit(eng::Collider& other) {
    if (other.CompareTag(tag::Penumpang)) Penumpang = false;
}

void PenumpangManager::Register() {
    eng::Reflect<PenumpangManager>("PenumpangManager")
        .Field("pickupPoint", &PenumpangManager::pickupPoint)
        .Field("Penumpang", &PenumpangManager::Penumpang);
}

}  // namespace trayek

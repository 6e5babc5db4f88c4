// The trip controller's stop actions: boarding the passengers of a stop and loading goods.
#include "engine/core/Transform.h"
#include "game/common/SndPlayer.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PickupManager.h"
#include "game/trip/GameManager.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek {
namespace {

// How far a served stop's sign sinks: far enough that its trigger no longer touches the bus.
constexpr float kSignDrop = 10.0f;

void LowerSign(eng::GameObject* sign) {
    if (sign) sign->transform().Translate(eng::Vec3(0.0f, -kSignDrop, 0.0f), eng::Space::Self);
}

}  // namespace

void GameManager::AngkutPenumpang() {
    LowerSign(Tanda.get());
    for (const ObjectRef& passenger : daftarPenumpang)
        if (eng::GameObject* p = passenger.get())
            if (auto* mover = p->GetComponent<pkg::WaypointMover>()) mover->SetEnabled(true);
    // The kerb-side door opens (set, not toggled, so a second press keeps it open).
    if (lajurTraffic == LajurTraffic::LajurKanan)
        rotateKanan = true;
    else
        rotateKiri = true;
    eng::GameObject* group = Barang.get();
    if (group && penumpangManager && penumpangManager->pickupPoint)
        group->transform().SetParent(&penumpangManager->pickupPoint->transform(), true);
    SndPlayer::playClick();
}

void GameManager::PickupBarang() {
    if (!pickupManager) return;  // a bus without a pick-up component has no goods feature
    Tanda = pickupManager->Tanda;
    Barang = pickupManager->Barang;
    eng::GameObject* point = pickupManager->pickupPoint;
    if (!point) return;
    eng::Transform& hold = point->transform();
    // The load carried so far is the pick-up point's first child; an empty hold has none to drop.
    Muatan = hold.childCount() > 0 ? &hold.GetChild(0)->gameObject() : nullptr;
    // A second press in the same moment finds the new goods already in the hold: keep them.
    eng::GameObject* old = Muatan.get();
    if (old && old != Barang.get()) eng::Destroy(old);
    if (eng::GameObject* goods = Barang.get()) {
        goods->transform().SetParent(&hold, true);
        goods->transform().SetLocalPositionAndRotation(eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0));
    }
    LowerSign(Tanda.get());
}

}  // namespace trayek

// The trip controller at the ferry: it follows the boarding flag of the bus, copies the ferry the
// bus stands on and works the sail and door buttons. Only the sail command sinks the boarding
// trigger: the door button leaves it where it is, so that the bus can still sail after it.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/route/KapalManager.h"
#include "game/route/KapalWalk.h"
#include "game/trip/GameManager.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek {
namespace {

constexpr float kTriggerDrop = 10.0f;
constexpr const char* kDoorOpen = "Buka";

// The door between the deck and the quay the ferry lies at: the stern one before the voyage, the
// bow one after it, none while the ferry is under way. A door over open water is never offered.
eng::Animator* QuayDoor(const KapalWalk& walk, const pkg::WaypointMover* mover) {
    if (mover && mover->finished()) return walk.animPintuDepan;
    if (mover && mover->enabled()) return nullptr;
    return walk.animPintuBelakang;
}

}  // namespace

void GameManager::FollowFerry() {
    KapalMaju = kapalManager->KapalMaju;
    SetActive(ButtonKapal, KapalMaju);
    if (KapalMaju) {
        Tanda = kapalManager->Tanda;
        Barang = kapalManager->Barang;
        eng::GameObject* ferry = Barang.get();
        auto* mover = ferry ? ferry->GetComponent<pkg::WaypointMover>() : nullptr;
        waypointMover = eng::Ref<pkg::WaypointMover>(mover);
        // A ferry without its own doors keeps the door the scene set.
        if (auto* walk = ferry ? ferry->GetComponent<KapalWalk>() : nullptr)
            animPintu = eng::Ref<eng::Animator>(QuayDoor(*walk, mover));
    }
    // Offered only where it opens something: a shut door onto the quay.
    eng::Animator* door = animPintu.get();
    SetActive(ButtonPintuKapal, KapalMaju && door && !door->IsName(kDoorOpen));
}

void GameManager::TombolKapalMaju() {
    if (eng::GameObject* trigger = Tanda.get())
        trigger->transform().Translate(eng::Vec3(0.0f, -kTriggerDrop, 0.0f), eng::Space::Self);
    if (pkg::WaypointMover* mover = waypointMover.get()) mover->SetEnabled(true);
    eng::GameObject* ferry = Barang.get();
    if (player && ferry) {
        player->transform().SetParent(&ferry->transform(), true);
        // The bus rides fixed to the deck until the ferry puts it down.
        if (auto* body = player->GetComponent<eng::Rigidbody>()) {
            body->SetVelocity(eng::Vec3(0.0f));
            body->SetAngularVelocity(eng::Vec3(0.0f));
            body->isKinematic = true;
        }
    }
}

void GameManager::TombolPintuKapal() {
    if (eng::Animator* door = animPintu.get()) door->Play(kDoorOpen);
}

}  // namespace trayek

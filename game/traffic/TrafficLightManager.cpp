// Chooses the junction-light set by the trip controller's traffic side; without a trip controller
// the left-hand set stays on.
#include "game/traffic/TrafficLightManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/common/Tags.h"
#include "game/trip/GameManager.h"

namespace trayek {

void TrafficLightManager::Start() {
    eng::GameObject* controller = eng::GameObject::FindWithTag(tag::GameController);
    gameManager =
        eng::Ref<GameManager>(controller ? controller->GetComponent<GameManager>() : nullptr);
    const GameManager* gm = gameManager.get();
    const bool kanan = gm && gm->lajurTraffic == LajurTraffic::LajurKanan;
    if (PerempatanKiri) PerempatanKiri->SetActive(!kanan);
    if (PerempatanKanan) PerempatanKanan->SetActive(kanan);
}

void TrafficLightManager::Register() {
    eng::Reflect<TrafficLightManager>("TrafficLightManager")
        .Field("PerempatanKiri", &TrafficLightManager::PerempatanKiri)
        .Field("PerempatanKanan", &TrafficLightManager::PerempatanKanan);
}

}  // namespace trayek

// Keeps only the junction lights of the map's traffic side switched on.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace trayek {

class GameManager;

class TrafficLightManager : public eng::Component {
  public:
    eng::GameObject* PerempatanKiri = nullptr;   // lights for traffic on the left
    eng::GameObject* PerempatanKanan = nullptr;  // lights for traffic on the right
    eng::Ref<GameManager> gameManager;           // found at start

    void Start() override;

    static void Register();
};

}  // namespace trayek

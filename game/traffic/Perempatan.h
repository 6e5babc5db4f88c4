// The lights of a crossroads: four heads (a red and a green object each) cycling on fixed timers
// of 49 seconds. Traffic sees only the red objects.
#pragma once
#include "engine/core/Component.h"
#include "game/traffic/JunctionCycle.h"

namespace trayek {

class Perempatan : public eng::Component {
  public:
    eng::GameObject* Merah1 = nullptr;
    eng::GameObject* Hijau1 = nullptr;
    eng::GameObject* Merah2 = nullptr;
    eng::GameObject* Hijau2 = nullptr;
    eng::GameObject* Merah3 = nullptr;
    eng::GameObject* Hijau3 = nullptr;
    eng::GameObject* Merah4 = nullptr;
    eng::GameObject* Hijau4 = nullptr;
    float timer = 0.0f;  // position in the cycle, seconds

    void Update() override;

    static void Register();

  private:
    static constexpr JunctionCycle kCycle{4};
};

}  // namespace trayek

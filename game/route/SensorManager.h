// In each terrain tile: closes the two outer ends of the world. The first tile switches off the
// sensors that would lead before it and the last those that would lead past it, and each places
// two road blockers at fixed points of its own tile.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace trayek {

class SensorManager : public eng::Component {
  public:
    static constexpr int kFirstTile = 1;
    static constexpr int kLastTile = 8;

    std::string currentScene;
    eng::GameObject* Sensor1 = nullptr;
    eng::GameObject* Sensor2 = nullptr;
    eng::GameObject* Sensor3 = nullptr;
    eng::GameObject* Sensor4 = nullptr;
    eng::GameObject* Blocker = nullptr;  // the blocker copied twice
    eng::GameObject* blocker1 = nullptr;
    eng::GameObject* blocker2 = nullptr;

    void Start() override;

    /// Where the blockers of tile n stand, in world space: the fixed points of a tile taken from
    /// the tile's own origin, x = (n - 1) * 3000.
    static eng::Vec3 BlockerPosition(int tile, int which);

    static void Register();
};

}  // namespace trayek

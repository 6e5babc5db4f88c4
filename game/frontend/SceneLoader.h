// On each map-change sensor of a terrain tile: the tile it stands in, the neighbour it leads to
// and which arrival point of that neighbour receives the bus.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace trayek {

class SceneLoader : public eng::Component {
  public:
    std::string currentScene;  // "Terrain " + n, the tile of this sensor
    std::string nextScene;     // the tile it leads to
    bool before = false;       // true: it leads to the previous tile, false: to the next
    int sensorID = 0;          // arrival point 1..4 of the next tile
    int currentSceneID = 0;
    int beforeSceneID = 0;
    int nextSceneID = 0;

    void Start() override;

    static void Register();
};

}  // namespace trayek

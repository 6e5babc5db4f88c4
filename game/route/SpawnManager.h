// On the player's bus: notices a map-change sensor and starts the trip controller's map change.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/common/ObjectRef.h"

namespace trayek {

class MapChange;

class SpawnManager : public eng::Component {
  public:
    std::string currentScene;          // scene of the last sensor touched
    std::string nextScene;             // scene that sensor leads to
    ObjectRef Tanda;                   // the last sensor touched (it goes with its tile)
    int sensorID = 0;                  // that sensor's number, 1..4
    MapChange* gameManager = nullptr;  // the trip controller, found at start

    void Start() override;
    /// A sensor's tile, neighbour and number are copied and the map change starts (again on
    /// every entry).
    void OnTriggerEnter(eng::Collider& other) override;

    static void Register();
};

}  // namespace trayek

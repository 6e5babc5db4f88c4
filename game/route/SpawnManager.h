// On the player's bus: notices a map-change sensor and starts the trip controller's map change.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace trayek {

class GameManager;

class SpawnManager : public eng::Component {
  public:
    std::string currentScene;            // scene of the last sensor touched
    std::string nextScene;               // scene that sensor leads to
    eng::GameObject* Tanda = nullptr;    // the last sensor touched
    int sensorID = 0;                    // that sensor's number, 1..4
    GameManager* gameManager = nullptr;  // the trip controller, found at start

    static void Register();
};

}  // namespace trayek

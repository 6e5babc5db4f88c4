// SpawnManager's type table, so that bus templates can carry it. Its sensor reaction starts the
// trip controller's map change and arrives with that change.
#include "game/route/SpawnManager.h"

#include "engine/core/Reflect.h"

namespace trayek {

void SpawnManager::Register() {
    eng::Reflect<SpawnManager>("SpawnManager")
        .Field("currentScene", &SpawnManager::currentScene)
        .Field("nextScene", &SpawnManager::nextScene)
        .Field("Tanda", &SpawnManager::Tanda)
        .Field("sensorID", &SpawnManager::sensorID);
}

}  // namespace trayek

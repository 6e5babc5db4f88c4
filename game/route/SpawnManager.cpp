// SpawnManager: the map change runs as this component's routine.
#include "game/route/SpawnManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/common/MapChange.h"
#include "game/common/Tags.h"
#include "game/frontend/SceneLoader.h"

namespace trayek {

// Turns contact with a map-change sensor into a running map change. Start looks up the controller
// once; OnTriggerEnter then copies the sensor's data into this component and starts the
// controller's routine.
void SpawnManager::Start() {
    eng::GameObject* controller = eng::GameObject::FindWithTag(tag::GameController);
    gameManager = controller ? controller->GetComponent<MapChange>() : nullptr;
}

void SpawnManager::OnTriggerEnter(eng::Collider& other) {
    if (!other.CompareTag(tag::Sensor)) return;
    eng::GameObject& sensor = other.gameObject();
    auto* loader = sensor.GetComponent<SceneLoader>();
    // Checked before anything is copied, so a faulty sensor leaves the data of the last good one
    // in place.
    if (!loader) {
        eng::Log::Error("SpawnManager: sensor '" + sensor.name() +
                        "' has no SceneLoader; it changes no map");
        return;
    }
    Tanda = &sensor;
    currentScene = loader->currentScene;
    nextScene = loader->nextScene;
    sensorID = loader->sensorID;
    // The fields are filled before the routine starts. Without a controller they are still
    // updated, but no map change runs.
    if (gameManager) StartRoutine(gameManager->LoadNewMap());
}

void SpawnManager::Register() {
    eng::Reflect<SpawnManager>("SpawnManager")
        .Field("currentScene", &SpawnManager::currentScene)
        .Field("nextScene", &SpawnManager::nextScene)
        .Field("sensorID", &SpawnManager::sensorID);
}

}  // namespace trayek

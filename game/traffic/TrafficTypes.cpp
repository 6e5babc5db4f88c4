// The list of traffic component types.
#include "game/traffic/TrafficTypes.h"

#include "game/traffic/CarAIController.h"
#include "game/traffic/MovePath.h"
#include "game/traffic/Perempatan.h"
#include "game/traffic/Pertigaan.h"
#include "game/traffic/TrafficLightManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/TrafficPath.h"
#include "game/traffic/TrafficPoint.h"
#include "game/traffic/TrafficTiles.h"
#include "game/traffic/hornSensor.h"

namespace trayek {

// Each call adds one component type to the reflection registry under the name scene files use for
// it. A new traffic component needs its own line here as well as its own Register, or scenes
// cannot carry it.
void RegisterTrafficTypes() {
    TrafficManager::Register();
    MovePath::Register();
    TrafficPoint::Register();
    TrafficPath::Register();
    TrafficTiles::Register();
    CarAIController::Register();
    hornSensor::Register();
    Perempatan::Register();
    Pertigaan::Register();
    TrafficLightManager::Register();
}

}  // namespace trayek

// The list of route component types.
#include "game/route/RouteTypes.h"

#include "game/route/KAManager.h"
#include "game/route/KapalManager.h"
#include "game/route/KapalWalk.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PenumpangMover.h"
#include "game/route/PickupManager.h"
#include "game/route/SensorManager.h"
#include "game/route/SignManager.h"
#include "game/route/SpawnManager.h"
#include "game/route/TeleportPoint.h"

namespace trayek {

// Runs the static Register of each route component from one place, so start-up code needs a single
// call for the subsystem. A new route component type gets its own line here, next to its include
// above.
void RegisterRouteTypes() {
    PenumpangManager::Register();
    PickupManager::Register();
    PenumpangMover::Register();
    KapalManager::Register();
    SpawnManager::Register();
    SensorManager::Register();
    SignManager::Register();
    TeleportPoint::Register();
    KAManager::Register();
    KapalWalk::Register();
}

}  // namespace trayek

// The list of route component types.
#include "game/route/RouteTypes.h"

#include "game/route/KapalManager.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PenumpangMover.h"
#include "game/route/PickupManager.h"
#include "game/route/SpawnManager.h"

namespace trayek {

void RegisterRouteTypes() {
    PenumpangManager::Register();
    PickupManager::Register();
    PenumpangMover::Register();
    KapalManager::Register();
    SpawnManager::Register();
}

}  // namespace trayek

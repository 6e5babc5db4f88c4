// The list of front-end component types.
#include "game/frontend/FrontendTypes.h"

#include "game/frontend/Arrow.h"
#include "game/frontend/CamberManager.h"
#include "game/frontend/CityManager.h"
#include "game/frontend/ContentManager.h"
#include "game/frontend/FinishManager.h"
#include "game/frontend/LoadingManager.h"
#include "game/frontend/MapManager.h"
#include "game/frontend/MemoriManager.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/PengaturanTampilan.h"
#include "game/frontend/SceneLoader.h"
#include "game/frontend/TandaPilihan.h"
#include "game/frontend/VehicleCamber.h"
#include "game/frontend/VehicleDoors.h"
#include "game/frontend/VehicleLamp.h"
#include "game/frontend/VehicleView.h"
#include "game/frontend/VehicleWiper.h"

namespace trayek {

// Calls the static Register of the seventeen component classes included above, from the bus
// assemblies to the menu, map and loading managers. The Register methods work alike where they are
// defined beside this one: each hands eng::Reflect a type name with its fields and, where needed,
// its methods. A new front-end component needs both its include and its call here, or it stays
// unregistered.
void RegisterFrontendTypes() {
    VehicleLamp::Register();
    PengaturanTampilan::Register();
    VehicleDoors::Register();
    VehicleWiper::Register();
    VehicleView::Register();
    VehicleCamber::Register();
    CamberManager::Register();
    MenuManager::Register();
    MapManager::Register();
    MemoriManager::Register();
    CityManager::Register();
    ContentManager::Register();
    FinishManager::Register();
    Arrow::Register();
    TandaPilihan::Register();
    LoadingManager::Register();
    SceneLoader::Register();
}

}  // namespace trayek

// The game's type list: one registration function per subsystem folder.
#include "game/GameTypes.h"

#include "game/ads/AdsTypes.h"
#include "game/ambience/AmbienceTypes.h"
#include "game/autopilot/AutopilotTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/common/CommonTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/gps/GpsTypes.h"
#include "game/input/InputTypes.h"
#include "game/pooling/PoolingTypes.h"
#include "game/route/RouteTypes.h"
#include "game/terrain/TerrainTypes.h"
#include "game/traffic/TrafficTypes.h"
#include "game/trip/TripTypes.h"

namespace trayek {

// Calls the registration function of each game subsystem in turn, so that one call registers the
// component types of the whole game. It holds no state and passes nothing between the calls; a new
// subsystem folder needs both its include and its call here to be part of it.
void RegisterGameTypes() {
    RegisterCommonTypes();
    RegisterTripTypes();
    RegisterInputTypes();
    RegisterFrontendTypes();
    RegisterRouteTypes();
    RegisterPoolingTypes();
    RegisterTrafficTypes();
    RegisterCameraTypes();
    RegisterGpsTypes();
    RegisterAdsTypes();
    RegisterTerrainTypes();
    RegisterAmbienceTypes();
    RegisterAutopilotTypes();
}

}  // namespace trayek

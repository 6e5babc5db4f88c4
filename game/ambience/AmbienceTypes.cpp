// The list of ambience component types. The roadside figures' path holder is the waypoint
// package's WaypointManager, registered with that package.
#include "game/ambience/AmbienceTypes.h"

#include "game/ambience/BicycleRun.h"
#include "game/ambience/CattleController.h"
#include "game/ambience/CharacterWalk.h"
#include "game/ambience/ChickenController.h"
#include "game/ambience/CloudScript.h"
#include "game/ambience/ControlStrobo.h"
#include "game/ambience/DayAndNightControl.h"
#include "game/ambience/FlagAnimatedMesh.h"
#include "game/ambience/GoatController.h"
#include "game/ambience/LampuJalan.h"
#include "game/ambience/SapiWalk.h"
#include "game/ambience/StroboLamp.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek {

void RegisterAmbienceTypes() {
    pkg::RegisterWaypointTypes();
    DayAndNightControl::Register();
    CloudScript::Register();
    StroboLamp::Register();
    ControlStrobo::Register();
    CharacterWalk::Register();
    BicycleRun::Register();
    SapiWalk::Register();
    StandingAnimal::Register();
    CattleController::Register();
    ChickenController::Register();
    GoatController::Register();
    FlagAnimatedMesh::Register();
    LampuJalan::Register();
}

}  // namespace trayek

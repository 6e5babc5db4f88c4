// Start-up hooks of the executable: type tables of the packages and the game, assets made by
// code, and where the built content lives.
#include "app/GameSetup.h"

#include <filesystem>

#include "content/ContentAssets.h"
#include "engine/core/Engine.h"
#include "game/GameTypes.h"
#include "packages/carmotor/CarMotor.h"
#include "packages/vehicle/RegisterVehicleTypes.h"
#include "packages/waypoints/WaypointMover.h"

#ifndef TRAYEK_CONTENT_DIR
#define TRAYEK_CONTENT_DIR "content"
#endif

namespace trayek {

void RegisterPackageTypes() {
    pkg::RegisterVehicleTypes();
    pkg::RegisterCarMotorTypes();
    pkg::RegisterWaypointTypes();
}

void RegisterGameAssets(eng::Engine& engine) {
    content::RegisterContentAssets(engine);
}

std::string DefaultContentDir() {
    if (const char* env = std::getenv("TRAYEK_CONTENT_DIR"); env && *env) return env;
    return TRAYEK_CONTENT_DIR;
}

std::string DefaultStartScene(const std::string& contentDir) {
    if (std::filesystem::exists(contentDir + "/scenes/Menu.json")) return "Menu";
    if (std::filesystem::exists(contentDir + "/scenes/Play.json")) return "Play";
    return "Sample";
}

}  // namespace trayek

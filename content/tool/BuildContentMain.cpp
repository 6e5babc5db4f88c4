// trayek_content: writes the built driving content (templates and scenes) into a content folder.
// Usage: trayek_content <content folder>
#include <cstdio>
#include <string>

#include "content/ContentBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "packages/carmotor/CarMotor.h"
#include "packages/vehicle/RegisterVehicleTypes.h"
#include "packages/waypoints/WaypointMover.h"

// Registers the component types, starts a headless engine on the given folder and has the content
// builder write into that same folder. The exit code is 0 when the content was built, 1 when
// building failed and 2 when there is not exactly one argument.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content folder>\n", argv[0]);
        return 2;
    }
    eng::RegisterEngineTypes();
    pkg::RegisterVehicleTypes();
    pkg::RegisterCarMotorTypes();
    pkg::RegisterWaypointTypes();
    trayek::RegisterGameTypes();
    eng::EngineConfig config;
    config.headless = true;
    config.contentDir = argv[1];
    eng::Engine engine(config);
    return trayek::content::BuildDrivingContent(engine, argv[1]) ? 0 : 1;
}

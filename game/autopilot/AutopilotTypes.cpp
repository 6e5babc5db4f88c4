// The list of autopilot component types.
#include "game/autopilot/AutopilotTypes.h"

#include "game/autopilot/Autopilot.h"

namespace trayek {

void RegisterAutopilotTypes() {
    Autopilot::Register();
}

}  // namespace trayek

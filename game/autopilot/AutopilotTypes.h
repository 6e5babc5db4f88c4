// The list of autopilot component types.
#pragma once

namespace trayek {

void RegisterAutopilotTypes();

}  // namespace trayek

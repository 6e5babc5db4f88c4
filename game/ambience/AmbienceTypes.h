// Registration of the world-ambience component types.
#pragma once

namespace trayek {

/// Registers day and night, clouds, strobes, walkers, animals and flags.
void RegisterAmbienceTypes();

}  // namespace trayek

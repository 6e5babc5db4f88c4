// Registration of the driving input and instrument component types.
#pragma once

namespace trayek {

/// Registers GameInput, CarInput, TestInput, Setir, Transmisi, SpeedoMeter, EngineSound, wiper.
void RegisterInputTypes();

}  // namespace trayek

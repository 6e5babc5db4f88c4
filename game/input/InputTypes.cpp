// The list of driving input and instrument component types.
#include "game/input/InputTypes.h"

#include "game/input/CarInput.h"
#include "game/input/EngineSound.h"
#include "game/input/GameInput.h"
#include "game/input/MenuJeda.h"
#include "game/input/Setir.h"
#include "game/input/SpeedoMeter.h"
#include "game/input/TestInput.h"
#include "game/input/Transmisi.h"
#include "game/input/wiper.h"

namespace trayek {

// Calls the static Register of nine component types in turn. Those of GameInput, MenuJeda,
// CarInput and EngineSound give the engine's reflection a type name and the members that can be
// reached by name.
void RegisterInputTypes() {
    GameInput::Register();
    MenuJeda::Register();
    CarInput::Register();
    TestInput::Register();
    Setir::Register();
    Transmisi::Register();
    SpeedoMeter::Register();
    EngineSound::Register();
    wiper::Register();
}

}  // namespace trayek

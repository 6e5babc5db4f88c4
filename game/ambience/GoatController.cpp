// The goats' type name over the shared standing behaviour.
#include "game/ambience/GoatController.h"

#include "engine/core/Reflect.h"

namespace trayek {

void GoatController::Register() {
    eng::Reflect<GoatController>("GoatController").Base<StandingAnimal>();
}

}  // namespace trayek

// The chickens' type name over the shared standing behaviour.
#include "game/ambience/ChickenController.h"

#include "engine/core/Reflect.h"

namespace trayek {

void ChickenController::Register() {
    eng::Reflect<ChickenController>("ChickenController").Base<StandingAnimal>();
}

}  // namespace trayek

// The cattle's type name over the shared standing behaviour.
#include "game/ambience/CattleController.h"

#include "engine/core/Reflect.h"

namespace trayek {

void CattleController::Register() {
    eng::Reflect<CattleController>("CattleController").Base<StandingAnimal>();
}

}  // namespace trayek

// Standing cattle: random idle animations, entered at random points of their cycles.
#pragma once
#include "game/ambience/StandingAnimal.h"

namespace trayek {

class CattleController : public StandingAnimal {
  public:
    static void Register();
};

}  // namespace trayek

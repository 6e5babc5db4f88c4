// What the bus's spawn manager needs of the trip controller: the map change it starts at a
// tile edge. The trip controller offers it, so that route components need not know the trip.
#pragma once
#include "engine/core/Routine.h"

namespace trayek {

class MapChange {
  public:
    virtual ~MapChange() = default;
    /// Covers the view and asks the player to go on to the next tile.
    virtual eng::Routine LoadNewMap() = 0;
};

}  // namespace trayek

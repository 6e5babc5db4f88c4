// Traffic-path marker: registered so that scene files can carry it.
#include "game/traffic/TrafficPath.h"

#include "engine/core/Reflect.h"

namespace trayek {

void TrafficPath::Register() {
    eng::Reflect<TrafficPath>("TrafficPath");
}

}  // namespace trayek

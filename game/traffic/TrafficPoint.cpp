// Path-point marker: registered so that scene files can carry it.
#include "game/traffic/TrafficPoint.h"

#include "engine/core/Reflect.h"

namespace trayek {

void TrafficPoint::Register() {
    eng::Reflect<TrafficPoint>("TrafficPoint");
}

}  // namespace trayek

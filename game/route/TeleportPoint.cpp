// TeleportPoint: registered so that tiles can mark their points.
#include "game/route/TeleportPoint.h"

#include "engine/core/Reflect.h"

namespace trayek {

void TeleportPoint::Register() {
    eng::Reflect<TeleportPoint>("TeleportPoint");
}

}  // namespace trayek

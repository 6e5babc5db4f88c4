// Marks a path point made by TrafficManager::CreateWaypoint; it has no behaviour of its own.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class TrafficPoint : public eng::Component {
  public:
    static void Register();
};

}  // namespace trayek

// Marks a teleport destination or arrival point in a tile; it has no behaviour of its own.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class TeleportPoint : public eng::Component {
  public:
    static void Register();
};

}  // namespace trayek

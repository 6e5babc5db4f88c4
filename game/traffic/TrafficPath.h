// Marks an authored traffic path object; it has no behaviour of its own.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class TrafficPath : public eng::Component {
  public:
    static void Register();
};

}  // namespace trayek

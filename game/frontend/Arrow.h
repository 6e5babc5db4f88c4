// Turns an arrow model around (180 degrees about its own vertical axis) when it starts, once.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class Arrow : public eng::Component {
  public:
    void Start() override;
    static void Register();
};

}  // namespace trayek

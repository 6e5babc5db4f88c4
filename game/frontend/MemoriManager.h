// Shows the device's memory size in megabytes on a text when it wakes.
#pragma once
#include "engine/core/Component.h"

namespace eng {
class Text;
}

namespace trayek {

class MemoriManager : public eng::Component {
  public:
    int deviceMem = 0;  // megabytes, as the platform reports them
    eng::Text* memoriText = nullptr;

    void Awake() override;
    static void Register();
};

}  // namespace trayek

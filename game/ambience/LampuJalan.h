// The street lamps of a terrain tile. The day belongs to the driving scene, which cannot name
// the lamps of a tile loaded later, so each tile's lamps follow that day themselves: lit while
// its sun is below the horizon.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace trayek {

class DayAndNightControl;

class LampuJalan : public eng::Component {
  public:
    std::vector<eng::GameObject*> lamps;  // the lit parts, switched on and off together
    eng::Ref<DayAndNightControl> day;     // found at start; without one the lamps stay as built

    /// Whether the lamps are lit now.
    bool lit() const { return lit_ == 1; }

    void Start() override;
    void Update() override;

    static void Register();

  private:
    int lit_ = -1;  // -1 before the first switch
};

}  // namespace trayek

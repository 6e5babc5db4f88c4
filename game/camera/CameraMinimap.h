// The minimap camera of the driving scene: hovers 30 m above the player's bus, 5 m to the east,
// looking 55 degrees down along the bus's heading.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace trayek {

class CameraMinimap : public eng::Component {
  public:
    /// The followed bus (the object tagged "Player" at start), or null once it is gone.
    eng::GameObject* player() const;

    void Start() override;
    void Update() override;

    static void Register();

  private:
    eng::Ref<eng::Transform> player_;
};

}  // namespace trayek

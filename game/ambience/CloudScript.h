// Keeps the cloud layer centred over the player's bus (position only; the layer keeps its turn).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace trayek {

class CloudScript : public eng::Component {
  public:
    /// The followed bus, or null.
    eng::GameObject* target() const;

    void Start() override;
    void Update() override;

    static void Register();

  private:
    eng::Ref<eng::Transform> target_;
};

}  // namespace trayek

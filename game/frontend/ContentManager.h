// Switches on four content groups of its scene when it wakes, so that they can be kept switched
// off in the stored scene.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class ContentManager : public eng::Component {
  public:
    eng::GameObject* Pembatas = nullptr;  // road barriers
    eng::GameObject* Traffic = nullptr;
    eng::GameObject* Cinematic = nullptr;
    eng::GameObject* GPS = nullptr;

    void Awake() override;
    static void Register();
};

}  // namespace trayek

// Sounds a vehicle's horn when something is close ahead, then waits 2 to 5 seconds before it may
// sound it again.
#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace eng {
class AudioSource;
}

namespace trayek {

class hornSensor : public eng::Component {
  public:
    eng::Transform* raycastPoint = nullptr;  // origin and orientation of the rays
    int layerMask = eng::Physics::kDefaultRaycastLayers;
    eng::AudioSource* horn = nullptr;  // may be empty
    float waitingTime = 0.0f;          // while above 0 the horn stays quiet
    float lentgh = 8.0f;               // ray length
    float rotate = 0.0f;               // sideways direction of the ray being cast
    float posisi = 0.0f;               // sideways offset of the ray being cast

    void Update() override;

    static void Register();
};

}  // namespace trayek

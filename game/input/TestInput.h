// A read-out overlay: prints the four inputs the bus's vehicle physics holds, every frame.
#pragma once
#include "engine/core/Component.h"

namespace eng {
class Text;
}  // namespace eng
namespace pkg {
class VehiclePhysics;
}  // namespace pkg

namespace trayek {

class TestInput : public eng::Component {
  public:
    eng::GameObject* player = nullptr;  // the bus, found by tag at start
    pkg::VehiclePhysics* vehicleController = nullptr;
    eng::Text* Setir = nullptr;  // steer
    eng::Text* Gas = nullptr;    // throttle
    eng::Text* rem = nullptr;    // brake
    eng::Text* Handrem = nullptr;

    void Start() override;
    void Update() override;

    static void Register();

  private:
    bool FindBus(bool report);
    bool reportedNoBus_ = false;
};

}  // namespace trayek

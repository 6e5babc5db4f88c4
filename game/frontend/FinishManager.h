// Shows the trip fare on the finish panel when the panel first starts.
#pragma once
#include "engine/core/Component.h"

namespace eng {
class Text;
}

namespace trayek {

class TripFare;

class FinishManager : public eng::Component {
  public:
    TripFare* gameManager = nullptr;  // the trip controller
    eng::Text* gaji = nullptr;

    void Start() override;
    static void Register();
};

}  // namespace trayek

// The driving camera rig's controller, as far as the instruments read it: the mode that runs.
// Only the mode is here so far; the controller's modes and operations come with the cameras.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class CameraController : public eng::Component {
  public:
    /// The camera modes, numbered as the mode table is indexed.
    enum Mode : int { Driver = 0, Follow = 1, Orbit = 2, Cinematic = 3 };

    /// The mode that should run.
    Mode mode = Follow;
};

}  // namespace trayek

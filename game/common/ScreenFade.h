// The full-screen fade that the loading manager and the trip controller both run: one image whose
// alpha climbs to cover the view or falls to uncover it, a step each frame, its colour otherwise
// left as the scene author set it.
#pragma once
#include <string>

#include "engine/core/Routine.h"

namespace eng {
class UiImage;
}  // namespace eng

namespace trayek {

class ScreenFade {
  public:
    /// Covers the view: alpha from 0 up to 1 at `speed` per second (speed 1 takes a second). The
    /// last step may overshoot 1 by up to one frame's worth.
    static eng::Routine Cover(eng::UiImage* image, float speed, std::string owner);
    /// Uncovers it: alpha from 1 down to 0.
    static eng::Routine Uncover(eng::UiImage* image, float speed, std::string owner);

  private:
    /// A speed that is not above 0 would never end: `owner` and `what` name it in the error line.
    static eng::Routine Run(eng::UiImage* image, float from, float to, float speed,
                            std::string owner, const char* what);
};

}  // namespace trayek

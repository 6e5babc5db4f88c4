// One strobe sheet animation: a sprite sheet of XTiles x YTiles frames played PlayCount times.
#pragma once
#include <memory>

#include "game/ambience/TOrder.h"

namespace eng {
class Texture;
}

namespace trayek {

struct TAnimation {
    std::shared_ptr<eng::Texture> AnimTexture;  // null: the sequence stops at this entry
    TOrder FramesOrder = TOrder::Order;
    int PlayCount = 10;
    int XTiles = 1;
    int YTiles = 1;
    float FPS = 10.0f;  // <= 0: the sequence stops at this entry
};

}  // namespace trayek

// A colour read off a screenshot, each channel 0..255 as a float so that means and differences
// of pixels need no casts.
#pragma once

namespace trayek::testing {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

}  // namespace trayek::testing

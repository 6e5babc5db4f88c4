// The smaller levels of an RGBA8 texture, each half the size of the one above (rounded down, at
// least one pixel), made on the CPU with a box filter. Software GL drivers make mipmaps with a
// draw per level, which cost more at start than the whole first frame.
#pragma once
#include <cstdint>
#include <vector>

namespace eng {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

/// Levels 1 and below of a width × height RGBA8 image (level 0 is the image itself), down to
/// 1 × 1. Odd sizes fold their last row or column into the pixels beside it.
std::vector<MipLevel> BuildMipChain(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng

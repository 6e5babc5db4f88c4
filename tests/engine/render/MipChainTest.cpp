// Mip levels made on the CPU: sizes down to one pixel, box-filtered means, odd edges folded in.
#include <gtest/gtest.h>

#include "engine/render/MipChain.h"

using namespace eng;

namespace {

// Compares the mip levels that BuildMipChain returns with sizes and greys worked out by hand. Grey
// turns each value into an opaque pixel of four bytes, so a test image can be written as one
// number per pixel. The full-size image is not part of the chain: index 0 is already the halved
// level.
std::vector<uint8_t> Grey(const std::vector<uint8_t>& values) {
    std::vector<uint8_t> rgba;
    for (uint8_t v : values) rgba.insert(rgba.end(), {v, v, v, 255});
    return rgba;
}

TEST(MipChain, HalvesDownToOnePixelAveragingWhatEachPixelCovers) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<uint8_t> pixels;
        std::vector<std::pair<int, int>> sizes;
        uint8_t last;  // the 1 × 1 level's grey
    };
    // The square's 2 × 2 blocks average to 0, 40, 80 and 120, and those to 60. The row of three
    // halves to one pixel that covers them all, (30 + 60 + 90) / 3 = 60; dropping the odd one
    // would give 45. The tall image goes through 15 and 35 to 25.
    const std::vector<Case> cases = {
        {"square",
         4,
         4,
         Grey({0, 0, 40, 40, 0, 0, 40, 40, 80, 80, 120, 120, 80, 80, 120, 120}),
         {{2, 2}, {1, 1}},
         60},
        {"odd row folds into the last pixel", 3, 1, Grey({30, 60, 90}), {{1, 1}}, 60},
        {"tall", 1, 4, Grey({10, 20, 30, 40}), {{1, 2}, {1, 1}}, 25},
        {"non-square odd", 5, 3, Grey(std::vector<uint8_t>(15, 200)), {{2, 1}, {1, 1}}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<MipLevel> levels = BuildMipChain(c.width, c.height, c.pixels);
        ASSERT_EQ(levels.size(), c.sizes.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].rgba.size(),
                      static_cast<size_t>(levels[i].width) * levels[i].height * 4);
        }
        EXPECT_EQ(levels.back().rgba[0], c.last);
        EXPECT_EQ(levels.back().rgba[3], 255) << "alpha is averaged like the colour";
    }
    const std::vector<MipLevel> square = BuildMipChain(4, 4, cases[0].pixels);
    // At four bytes a pixel, offsets 0, 4, 8 and 12 are the red bytes of the 2 × 2 level, row by
    // row.
    EXPECT_EQ(square[0].rgba[0], 0);
    EXPECT_EQ(square[0].rgba[4], 40);
    EXPECT_EQ(square[0].rgba[8], 80);
    EXPECT_EQ(square[0].rgba[12], 120);

    EXPECT_TRUE(BuildMipChain(1, 1, Grey({5})).empty()) << "one pixel has no smaller level";
    EXPECT_TRUE(BuildMipChain(4, 4, Grey({1, 2})).empty()) << "too few pixels: nothing";
}

}  // namespace

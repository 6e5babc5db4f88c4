// Box-filtered mip levels: each pixel the mean of the 2 × 2 (or 3 × n at an odd edge) above it.
#include "engine/render/MipChain.h"

#include <algorithm>

namespace eng {

namespace {

MipLevel Halve(int w, int h, const uint8_t* src) {
    MipLevel out;
    out.width = std::max(1, w / 2);
    out.height = std::max(1, h / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // The source rows and columns this pixel covers; an odd last one joins the last pixel.
        const int y0 = std::min(y * 2, h - 1);
        const int y1 = (y == out.height - 1) ? h - 1 : std::min(y * 2 + 1, h - 1);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(x * 2, w - 1);
            const int x1 = (x == out.width - 1) ? w - 1 : std::min(x * 2 + 1, w - 1);
            uint32_t sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = y0; sy <= y1; ++sy)
                for (int sx = x0; sx <= x1; ++sx) {
                    const uint8_t* p = src + (static_cast<size_t>(sy) * w + sx) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    ++n;
                }
            uint8_t* d = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            for (int c = 0; c < 4; ++c)
                d[c] = static_cast<uint8_t>((sum[c] + static_cast<uint32_t>(n / 2)) / n);
        }
    }
    return out;
}

}  // namespace

std::vector<MipLevel> BuildMipChain(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<MipLevel> levels;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return levels;
    int w = width, h = height;
    const uint8_t* src = rgba.data();
    while (w > 1 || h > 1) {
        levels.push_back(Halve(w, h, src));
        w = levels.back().width;
        h = levels.back().height;
        src = levels.back().rgba.data();
    }
    return levels;
}

}  // namespace eng

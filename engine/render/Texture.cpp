// CPU side of textures; GPU upload lives in the renderer backend.
#include "engine/render/Texture.h"

#include <algorithm>

namespace eng {

Texture::Texture(int width, int height) {
    Resize(width, height);
}

// The size is set directly instead of through Resize, and no CPU pixels are allocated. SetPixel
// therefore does nothing on a render target, and GetPixel returns Color(0).
std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
    auto t = std::make_shared<Texture>();
    t->width_ = width;
    t->height_ = height;
    t->renderTarget_ = true;
    t->mipmaps = false;
    t->wrap = TextureWrap::Clamp;
    return t;
}

// Drops the old content: every channel starts at 255, opaque white. Negative sizes become 0, which
// leaves no pixels.
void Texture::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    if (!renderTarget_) pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
    MarkChanged();
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    // Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 127.5 + 0.5 = 128.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color(0);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

}  // namespace eng

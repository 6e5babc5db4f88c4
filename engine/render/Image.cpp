// PNG reading and writing through stb.
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace eng {

uint32_t Image::At(int x, int y, int channel) const {
    if (x < 0 || y < 0 || x >= width || y >= height || channel < 0 || channel > 3) return 0;
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel];
}

bool SavePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("cannot write " + path + ": the image has no pixels");
        return false;
    }
    std::vector<uint8_t> flipped(image.rgba.size());
    size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.rgba[static_cast<size_t>(image.height - 1 - y) * row], row,
                    &flipped[y * row]);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, flipped.data(),
                        static_cast<int>(row))) {
        Log::Error("cannot write " + path);
        return false;
    }
    return true;
}

bool LoadPng(const std::string& path, Image& image) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("cannot read " + path + ": " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return false;
    }
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, &image.rgba[y * row]);
    stbi_image_free(data);
    return true;
}

}  // namespace eng

// PNG files of RGBA pixels kept bottom row first (as the renderer reads them).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // bottom row first

    /// Pixel (x, y) with y from the bottom, as r, g, b, a in 0..255; zero outside.
    uint32_t At(int x, int y, int channel) const;
};

/// Writes a PNG (top row first, as the format wants); false with one error line on failure.
bool SavePng(const std::string& path, const Image& image);
/// Reads a PNG into bottom-row-first RGBA; false with one error line on failure.
bool LoadPng(const std::string& path, Image& image);

/// Writes the pixels as they are kept (no compression), for built content that is read at every
/// start: reading one costs a copy where a PNG costs its decoding. False with one error line.
bool SaveRgba(const std::string& path, const Image& image);
/// Reads a file SaveRgba wrote; false with one error line when it is missing, of another format,
/// cut short or damaged (its checksum does not match).
bool LoadRgba(const std::string& path, Image& image);

}  // namespace eng

// PNG reading and writing through stb.
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace eng {

// Moves RGBA pixels between memory and two kinds of file: PNG through stb, and a raw form with a
// 24-byte header and a checksum. Memory holds the bottom row first, so the PNG functions reverse
// the rows on the way out and in, while the raw ones keep the order. Both loaders fill the
// caller's image after their checks have passed, so a load that returns false leaves it as it was.
// Failed saves and loads log one error.
uint32_t Image::At(int x, int y, int channel) const {
    if (x < 0 || y < 0 || x >= width || y >= height || channel < 0 || channel > 3) return 0;
    // The cast widens the sum before it is multiplied. With a width of 4, At(1, 2, 3) reads byte
    // (2 * 4 + 1) * 4 + 3 = 39.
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
    // Output row y comes from stored row height - 1 - y: with 3 rows, file row 0 is stored row 2.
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
    // The last argument makes stb deliver four channels whatever the file holds; n receives the
    // file's own count, so sizes below use 4.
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
    // stb allocated the buffer, so it is freed here, after the rows have been copied out.
    stbi_image_free(data);
    return true;
}

namespace {

// "TRKRGBA1", width, height, checksum, then width * height * 4 bytes, all little-endian.
constexpr char kRgbaMagic[8] = {'T', 'R', 'K', 'R', 'G', 'B', 'A', '1'};
// The magic is at byte 0, width at 8, height at 12, checksum at 16 and pixels from 24; SaveRgba
// and LoadRgba both use these offsets.
constexpr size_t kRgbaHeader = 8 + 4 + 4 + 8;
// Caps the pixel data at 16384 * 16384 * 4 bytes, 1 GiB, which also bounds what LoadRgba allocates
// from a header.
constexpr int kMaxRgbaSide = 16384;

uint64_t Checksum(const std::vector<uint8_t>& bytes) {
    // Words summed with their position mixed in: cheap next to the copy, and a cut, a swap or a
    // changed byte shows.
    uint64_t sum = 0x9e3779b97f4a7c15ull;
    // Whole 8-byte words go first, then the leftover bytes singly: a 3 x 1 image has 12 bytes, so
    // one word and four bytes. Any change to the mixing makes existing files fail their check.
    size_t words = bytes.size() / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t w;
        std::memcpy(&w, bytes.data() + i * 8, 8);
        sum = (sum ^ w) * 0x100000001b3ull + i;
    }
    for (size_t i = words * 8; i < bytes.size(); ++i) sum = (sum ^ bytes[i]) * 0x100000001b3ull;
    return sum;
}

void PutU32(uint8_t* at, uint32_t v) {
    // Shifting puts the low byte first on any host: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* at) {
    uint32_t v = 0;
    // The cast comes before the shift because a byte promoted to int could overflow when moved up
    // by 24.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
    return v;
}

}  // namespace

bool SaveRgba(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxRgbaSide ||
        image.height > kMaxRgbaSide ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("cannot write " + path + ": the image has no pixels");
        return false;
    }
    uint8_t header[kRgbaHeader];
    std::memcpy(header, kRgbaMagic, 8);
    PutU32(header + 8, static_cast<uint32_t>(image.width));
    PutU32(header + 12, static_cast<uint32_t>(image.height));
    uint64_t sum = Checksum(image.rgba);
    PutU32(header + 16, static_cast<uint32_t>(sum));
    PutU32(header + 20, static_cast<uint32_t>(sum >> 32));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header), kRgbaHeader);
    out.write(reinterpret_cast<const char*>(image.rgba.data()),
              static_cast<std::streamsize>(image.rgba.size()));
    // Closing flushes the buffer, so the test below also catches a late write error, as well as a
    // failed open or write.
    out.close();
    if (!out) {
        Log::Error("cannot write " + path);
        return false;
    }
    return true;
}

bool LoadRgba(const std::string& path, Image& image) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("cannot read " + path);
        return false;
    }
    uint8_t header[kRgbaHeader];
    if (!in.read(reinterpret_cast<char*>(header), kRgbaHeader) ||
        std::memcmp(header, kRgbaMagic, 8) != 0) {
        Log::Error("cannot read " + path + ": not a pixel file of this game");
        return false;
    }
    uint32_t w = GetU32(header + 8), h = GetU32(header + 12);
    uint64_t sum = GetU32(header + 16) | (static_cast<uint64_t>(GetU32(header + 20)) << 32);
    // Checked before the allocation, so a bad header cannot ask for a huge buffer.
    if (w == 0 || h == 0 || w > kMaxRgbaSide || h > kMaxRgbaSide) {
        Log::Error("cannot read " + path + ": its size " + std::to_string(w) + " x " +
                   std::to_string(h) + " is not an image's");
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // gcount shows a file that is too short, and peek shows extra bytes after the last pixel.
    if (in.gcount() != static_cast<std::streamsize>(pixels.size()) || in.peek() != EOF) {
        Log::Error("cannot read " + path + ": the file is not " + std::to_string(w) + " x " +
                   std::to_string(h) + " pixels long");
        return false;
    }
    if (Checksum(pixels) != sum) {
        Log::Error("cannot read " + path + ": the pixels are damaged (checksum)");
        return false;
    }
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.rgba = std::move(pixels);
    return true;
}

}  // namespace eng

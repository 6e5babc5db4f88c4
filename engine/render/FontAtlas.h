// A TrueType font rasterised on demand at the pixel size it is drawn at, into one glyph atlas per
// font, shared by the UI's texts and the text meshes in the world so the font is loaded and
// rasterised once (an eng::Texture with the coverage in its red channel; green, blue and alpha hold
// the same value). Glyphs are kept per pixel size; when the atlas is full it grows, and past its
// largest size it starts again, bumping its generation so that texts lay themselves out anew.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Texture.h"

namespace eng {

/// Texture coordinates of a glyph: lower-left corner, then width and height.
struct AtlasRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class FontAtlas : public Asset {
  public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// Loads a .ttf file; null and one error line when it cannot be read or parsed.
    static std::shared_ptr<FontAtlas> Load(const std::string& path);
    /// A font from file bytes in memory; `source` names it in messages.
    static std::shared_ptr<FontAtlas> FromMemory(std::string name, std::vector<uint8_t> ttf,
                                                 const std::string& source);
    /// DejaVu Sans, loaded once per process; null (reported once) when it is not installed.
    static std::shared_ptr<FontAtlas> Default();
    ~FontAtlas() override;

    struct Glyph {
        float advance = 0;  // pen movement, pixels
        Vec2 offset{0};     // lower-left of the bitmap from the pen on the baseline, pixels
        Vec2 size{0};       // bitmap size, pixels (0 for blanks)
        int atlasX = 0, atlasY = 0;
        int index = 0;  // glyph index in the font
    };
    struct Metrics {
        float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
        float lineHeight() const { return ascent - descent + lineGap; }
    };

    Metrics LineMetrics(int pixelSize) const;
    /// The glyph of a code point at a pixel size, rasterised into the atlas on first use. Code
    /// points the font lacks give its "missing" glyph.
    Glyph GetGlyph(uint32_t codepoint, int pixelSize);
    /// Extra pen movement between two glyphs, pixels.
    float Kerning(int glyphA, int glyphB, int pixelSize) const;
    /// Texture coordinates of a glyph in the current atlas.
    AtlasRect GlyphUv(const Glyph& g) const;
    /// The em pixel size whose ascent to descent spans `pixelHeight` pixels.
    float EmSizeForHeight(float pixelHeight) const;

    const std::shared_ptr<Texture>& atlas() const;
    /// Changes whenever glyph positions or the atlas size change.
    uint64_t generation() const;
    int glyphCount() const;
    /// Grows whenever any font's atlas grows or starts again (a frame's draw list built across
    /// such a change is built again).
    static uint64_t atlasEpoch();

  private:
    struct Impl;
    FontAtlas();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng

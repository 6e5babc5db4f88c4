// A font baked into an atlas texture (coverage in every channel) with glyph metrics, for road
// signs (TextMesh) and the UI.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Texture.h"

namespace eng {

struct Glyph {
    Vec2 uvMin{0}, uvMax{0};  // atlas corners (row 0 at the bottom)
    Vec2 offset{0};     // bottom-left corner relative to the pen on the baseline, pixels, y up
    Vec2 size{0};       // pixels
    float advance = 0;  // pixels
};

class Font : public Asset {
  public:
    /// The system font every sign and label uses by default (DejaVu Sans).
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Bakes Latin-1 at `pixelHeight`; null (and one error line) when the file cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight,
                                      const std::string& name = {});
    /// DejaVu Sans at 48 pixels, baked once per process.
    static std::shared_ptr<Font> Default();

    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }    // pixels above the baseline
    float descent() const { return descent_; }  // pixels below the baseline (positive)
    float lineHeight() const { return ascent_ + descent_ + lineGap_; }
    /// The glyph of a code point (a box for unknown ones), or null for no glyph at all.
    const Glyph* glyph(uint32_t codepoint) const;
    float MeasureWidth(std::string_view utf8) const;
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

    /// Splits UTF-8 into code points (bad bytes become U+FFFD).
    static std::vector<uint32_t> Decode(std::string_view utf8);

  private:
    float pixelHeight_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> atlas_;
};

}  // namespace eng

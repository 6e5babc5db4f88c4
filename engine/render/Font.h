// A font at one pixel height for road signs (TextMesh) and labels: a view of a FontAtlas, whose
// glyphs it takes at that height, so signs and the UI share one rasterised atlas texture.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/FontAtlas.h"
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
    static constexpr const char* kDefaultPath = FontAtlas::kDefaultPath;
    /// A font with its own atlas at `pixelHeight`; null (and one error line) when the file cannot
    /// be read.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight,
                                      const std::string& name = {});
    /// Glyphs of `source` at `pixelHeight`, with Latin-1 rasterised up front.
    static std::shared_ptr<Font> FromAtlas(std::shared_ptr<FontAtlas> source, float pixelHeight,
                                           const std::string& name);
    /// DejaVu Sans at 48 pixels, in the default UI font's atlas; made once per process.
    static std::shared_ptr<Font> Default();

    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }    // pixels above the baseline
    float descent() const { return descent_; }  // pixels below the baseline (positive)
    float lineHeight() const { return ascent_ + descent_ + lineGap_; }
    /// The glyph of a code point (a box for unknown ones), rasterised on first use. Valid until
    /// the next call: a new glyph may grow the atlas and move every glyph's coordinates.
    const Glyph* glyph(uint32_t codepoint) const;
    float MeasureWidth(std::string_view utf8) const;
    const std::shared_ptr<Texture>& atlas() const { return source_->atlas(); }
    const std::shared_ptr<FontAtlas>& source() const { return source_; }
    /// Changes whenever glyph coordinates move (see FontAtlas::generation).
    uint64_t generation() const { return source_->generation(); }

    /// Splits UTF-8 into code points (bad bytes become U+FFFD).
    static std::vector<uint32_t> Decode(std::string_view utf8);

  private:
    std::shared_ptr<FontAtlas> source_;
    int emSize_ = 0;
    float pixelHeight_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    // Coordinates for the atlas generation they were taken at.
    mutable std::unordered_map<uint32_t, Glyph> glyphs_;
    mutable uint64_t glyphsGeneration_ = 0;
};

}  // namespace eng

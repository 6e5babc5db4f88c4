// Glyphs of a shared FontAtlas at one pixel height, with texture coordinates kept per atlas
// generation.
#include "engine/render/Font.h"

#include <cmath>
#include <mutex>

namespace eng {

// Presents a shared FontAtlas at one fixed pixel height and keeps each glyph with ready texture
// coordinates. FromAtlas converts the height to an em size once, and later lookups use it. The
// cache in glyph() holds for a single atlas generation and is emptied when the atlas reports
// another. MeasureWidth decodes UTF-8 and adds up advances from those same lookups.
std::vector<uint32_t> Font::Decode(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell how many bytes follow: 0xC3 shifted right by 5 is 6, so
        // one does. A stray continuation byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Strips the length bits from the lead byte. For C3 A9 that leaves 3, and 3 << 6 | 0x29 is
        // 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so C3 41 gives U+FFFD and then "A".
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight,
                                 const std::string& name) {
    auto source = FontAtlas::Load(path);
    if (!source) return nullptr;
    return FromAtlas(std::move(source), pixelHeight, name.empty() ? path : name);
}

std::shared_ptr<Font> Font::FromAtlas(std::shared_ptr<FontAtlas> source, float pixelHeight,
                                      const std::string& name) {
    if (!source) return nullptr;
    auto font = std::make_shared<Font>();
    font->SetName(name);
    font->source_ = std::move(source);
    font->pixelHeight_ = pixelHeight;
    // Rounded because the atlas keys glyphs by whole em sizes; the real line height can thus
    // differ slightly from pixelHeight.
    font->emSize_ = static_cast<int>(std::lround(font->source_->EmSizeForHeight(pixelHeight)));
    FontAtlas::Metrics m = font->source_->LineMetrics(font->emSize_);
    font->ascent_ = m.ascent;
    font->descent_ = -m.descent;
    font->lineGap_ = m.lineGap;
    // Latin-1 up front, so that signs in the usual alphabet rarely grow the atlas mid-frame.
    for (uint32_t cp = 32; cp < 256; ++cp)
        if (cp < 127 || cp >= 160) font->source_->GetGlyph(cp, font->emSize_);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    // A missing default atlas leaves the font null for good, as call_once does not run again after
    // a normal return.
    std::call_once(once, [] { font = FromAtlas(FontAtlas::Default(), 48.0f, "DejaVu Sans"); });
    return font;
}

const Glyph* Font::glyph(uint32_t codepoint) const {
    if (glyphsGeneration_ != source_->generation()) glyphs_.clear();
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
    FontAtlas::Glyph g = source_->GetGlyph(codepoint, emSize_);
    if (g.index == 0 && codepoint != 0xFFFD) {  // the replacement box, where the font has one
        FontAtlas::Glyph box = source_->GetGlyph(0xFFFD, emSize_);
        if (box.index != 0) g = box;
    }
    // Rasterising may have grown the atlas: every coordinate taken before is stale.
    if (glyphsGeneration_ != source_->generation()) {
        glyphs_.clear();
        glyphsGeneration_ = source_->generation();
    }
    // Taken after the lookups, because growth changes the atlas size that coordinates are divided
    // by.
    AtlasRect uv = source_->GlyphUv(g);
    Glyph out;
    out.uvMin = Vec2(uv.x, uv.y);
    out.uvMax = Vec2(uv.x + uv.width, uv.y + uv.height);
    out.offset = g.offset;
    out.size = g.size;
    out.advance = g.advance;
    return &(glyphs_[codepoint] = out);
}

// Sums plain advances, without kerning or line breaks.
float Font::MeasureWidth(std::string_view utf8) const {
    float w = 0;
    for (uint32_t cp : Decode(utf8))
        if (const Glyph* g = glyph(cp)) w += g->advance;
    return w;
}

}  // namespace eng

// Greedy word wrapping over measured glyph advances (with kerning), then placement by alignment.
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Turns a UTF-8 string into positioned, textured quads. LayoutText runs LayoutOnce, which decodes
// the string, has BreakLines split it using a Measurer, drops lines that don't fit and places the
// rest by alignment. Glyphs are measured in pixels at the raster size and scaled back to object
// units, with y growing upwards. Fetching glyphs can change the font's atlas, so the atlas
// generation is compared around each pass and the pass repeated if it moved.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        uint8_t c = static_cast<uint8_t>(s[i]);
        // The number of continuation bytes the lead byte promises; -1 marks a byte that cannot
        // start a sequence, such as a stray continuation byte.
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        // For multi-byte sequences this catches one cut off by the end of the string: a lone 0xC3
        // of size 1 gives 0 + 1 >= 1. For ASCII the extra 1 on the right keeps the test false.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 further bytes. 0xC3
        // 0xA9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            uint8_t n = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (n & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just the lead byte, so a valid character after it survives: 0xC3 followed by
            // 'A' yields U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

// Width is in object units and includes kerning. Spaces before a wrap are dropped, but those
// before a newline stay and count towards the width.
struct Line {
    std::vector<uint32_t> chars;
    float width = 0;
};

class Measurer {
  public:
    Measurer(UiFont& f, int px, float inv) : font_(f), px_(px), inv_(inv) {}
    // Advance of `cp` after `prev` (0 for none), in object units.
    float Advance(uint32_t prev, uint32_t cp) {
        UiFont::Glyph g = font_.GetGlyph(cp, px_);
        float a = g.advance;
        if (prev) a += font_.Kerning(font_.GetGlyph(prev, px_).index, g.index, px_);
        return a * inv_;
    }
    float Width(const std::vector<uint32_t>& chars) {
        float w = 0;
        for (size_t i = 0; i < chars.size(); ++i) w += Advance(i ? chars[i - 1] : 0, chars[i]);
        return w;
    }

  private:
    UiFont& font_;
    int px_;
    // Object units per pixel, the inverse of pixelsPerUnit.
    float inv_;
};

std::vector<Line> BreakLines(const std::vector<uint32_t>& cps, Measurer& m, bool wrap,
                             float maxWidth) {
    // Starting with one line means empty text still yields a line, and a trailing newline yields
    // an empty last one.
    std::vector<Line> lines(1);
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t cp = cps[i];
        // Dropped so that a CR LF pair makes a single break.
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        float adv = m.Advance(line.chars.empty() ? 0 : line.chars.back(), cp);
        // A space may run past the edge without wrapping, and an empty line accepts a character of
        // any width, so each line makes progress. The small slack absorbs rounding when text fits
        // exactly.
        if (wrap && !line.chars.empty() && cp != ' ' && line.width + adv > maxWidth + 1e-3f) {
            // Break at the last space; a word longer than the line breaks where it overflows.
            auto space = std::find(line.chars.rbegin(), line.chars.rend(), uint32_t{' '});
            Line next;
            if (space != line.chars.rend()) {
                // The base of a reverse iterator points one past its element, so cut - 1 is the
                // space itself. When 'e' overflows "ab cd", "cd" moves to the next line, the space
                // is erased and "ab" remains.
                auto cut = space.base();  // just after the space
                next.chars.assign(cut, line.chars.end());
                line.chars.erase(cut - 1, line.chars.end());
            }
            while (!line.chars.empty() && line.chars.back() == ' ') line.chars.pop_back();
            line.width = m.Width(line.chars);
            next.chars.push_back(cp);
            // Measured afresh because the first character of a line has no kerning against the one
            // before it.
            next.width = m.Width(next.chars);
            lines.push_back(std::move(next));
            continue;
        }
        line.chars.push_back(cp);
        line.width += adv;
    }
    return lines;
}

TextLayoutResult LayoutOnce(UiFont& font, std::string_view text, const TextSettings& s) {
    TextLayoutResult out;
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
    // A font size of 14 at 1.5 pixels per unit is rasterised at 21 pixels; tiny sizes stop at 1.
    const int px = std::max(1, static_cast<int>(std::lround(s.fontSize * ppu)));
    const float inv = 1.0f / ppu;

    Measurer m(font, px, inv);
    std::vector<uint32_t> cps = DecodeUtf8(text);
    std::vector<Line> lines =
        BreakLines(cps, m, s.horizontalOverflow == HorizontalWrapMode::Wrap, s.rect.width);

    UiFont::Metrics metrics = font.LineMetrics(px);
    const float lineH = metrics.lineHeight() * inv * s.lineSpacing;
    const float ascent = metrics.ascent * inv;
    size_t shown = lines.size();
    // Counts whole lines: a height of 50 with lines of 20 shows 2, and a rectangle lower than one
    // line shows none.
    if (s.verticalOverflow == VerticalWrapMode::Truncate && lineH > 0)
        shown = std::min(shown, static_cast<size_t>(std::floor((s.rect.height + 1e-3f) / lineH)));
    const float blockH = static_cast<float>(shown) * lineH;

    // Reads the alignment as a 3 by 3 grid, row by row from the top left: 5 gives row 1 and column
    // 2, centred vertically against the right edge.
    int row = static_cast<int>(s.alignment) / 3, col = static_cast<int>(s.alignment) % 3;
    // The upper edge of the text block. For a rectangle from -50 to 50 and a block of 40, the
    // three rows give 50, 20 and -10.
    float top = row == 0   ? s.rect.y + s.rect.height
                : row == 1 ? s.rect.y + s.rect.height * 0.5f + blockH * 0.5f
                           : s.rect.y + blockH;

    for (size_t li = 0; li < shown; ++li) {
        const Line& line = lines[li];
        out.width = std::max(out.width, line.width);
        float x = col == 0   ? s.rect.x
                  : col == 1 ? s.rect.x + (s.rect.width - line.width) * 0.5f
                             : s.rect.x + s.rect.width - line.width;
        float baseline = top - ascent - static_cast<float>(li) * lineH;
        // Glyph indices from 0 up count as a previous glyph for kerning, so -1 marks the start of
        // a line.
        int prevGlyph = -1;
        for (uint32_t cp : line.chars) {
            UiFont::Glyph g = font.GetGlyph(cp, px);
            if (prevGlyph >= 0) x += font.Kerning(prevGlyph, g.index, px) * inv;
            // Glyphs without a bitmap, such as a space, add no quad but still advance x.
            if (g.size.x > 0) {
                UiRect pos{x + g.offset.x * inv, baseline + g.offset.y * inv, g.size.x * inv,
                           g.size.y * inv};
                AtlasRect uv = font.GlyphUv(g);
                out.quads.push_back({pos, {uv.x, uv.y, uv.width, uv.height}});
            }
            x += g.advance * inv;
            prevGlyph = g.index;
        }
    }
    out.lineCount = static_cast<int>(shown);
    out.height = blockH;
    // Read after the last glyph lookup, so LayoutText can tell whether the atlas changed during
    // this pass.
    out.generation = font.generation();
    return out;
}

}  // namespace

TextLayoutResult LayoutText(UiFont& font, std::string_view text, const TextSettings& s) {
    // When the atlas grows or starts again during a layout, uvs taken before are stale: lay out
    // again (the glyphs are in place by then); a text too big for any atlas stops after a few
    // tries.
    TextLayoutResult out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint64_t before = font.generation();
        out = LayoutOnce(font, text, s);
        if (out.generation == before) break;
    }
    return out;
}

}  // namespace eng

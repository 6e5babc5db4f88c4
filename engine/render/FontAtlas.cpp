// stb_truetype glyph rasterisation and a shelf-packed atlas.
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"

namespace eng {
namespace {
// Rasterises TrueType glyphs with stb_truetype and packs them into a square texture. GetGlyph
// drives it: on a cache miss it measures the glyph, has Place find room, enlarges the atlas or
// finally wipes it when there is none, and lets Blit copy the bitmap in. Glyph positions are kept
// in pixels, and GlyphUv divides them by the atlas size of the moment. Each growth or wipe raises
// both the font's generation and the process-wide epoch, by which holders of texture coordinates
// learn to fetch them again.
constexpr int kStartSize = 512, kMaxSize = 2048, kPadding = 1;
uint64_t g_atlasEpoch = 0;
// The size fills the high 32 bits and the code point the low ones, so "A" at 48 and at 20 pixels
// are separate entries.
uint64_t Key(uint32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
}
}  // namespace

struct FontAtlas::Impl {
    std::vector<uint8_t> data;
    // Points into data, so those bytes must stay in place and unchanged as long as the font is
    // used.
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::shared_ptr<Texture> atlas;
    // Starts above the 0 that Font begins with, so a Font's first lookup always sees a new
    // generation.
    uint64_t generation = 1;
    // A strip across the atlas: y is its lower edge, x the next free column, and the height is set
    // by the first box put on it.
    struct Shelf {
        int y, height, x;
    };
    std::vector<Shelf> shelves;
    int nextY = 0;

    float Scale(int px) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px));
    }

    // Empties the atlas for every pixel size at once. Glyph entries and shelves must go together
    // with the pixels, or cached glyphs would point at space handed out again. Glyph copies held
    // by callers are stale from here on.
    void Reset(int size) {
        atlas->Resize(size, size);
        std::fill(atlas->pixels().begin(), atlas->pixels().end(), uint8_t{0});
        atlas->MarkChanged();
        glyphs.clear();
        shelves.clear();
        nextY = 0;
        ++generation;
        ++g_atlasEpoch;
    }

    // Doubles both sides and keeps every glyph at its pixel position, so the cached glyphs and
    // shelves stay valid. Only texture coordinates change: x 128 is 0.25 of 512 but 0.125 of 1024.
    void Grow() {
        int oldW = atlas->width(), oldH = atlas->height();
        std::vector<uint8_t> old = atlas->pixels();
        atlas->Resize(oldW * 2, oldH * 2);
        auto& px = atlas->pixels();
        std::fill(px.begin(), px.end(), uint8_t{0});
        // Copied row by row since the new rows are twice as long; one block copy would shear the
        // picture.
        for (int y = 0; y < oldH; ++y)
            std::copy_n(old.begin() + static_cast<long>(y) * oldW * 4, oldW * 4,
                        px.begin() + static_cast<long>(y) * atlas->width() * 4);
        atlas->MarkChanged();
        ++generation;
        ++g_atlasEpoch;
    }

    // Finds room for a w × h box (padding included); false when the atlas is full.
    bool Place(int w, int h, int& outX, int& outY) {
        int W = atlas->width(), H = atlas->height();
        // The first shelf that fits wins, but a box must fill at least 70% of its height, so small
        // glyphs do not waste tall shelves. A shelf 20 high takes boxes 14 to 20 high.
        for (Shelf& s : shelves)
            if (h <= s.height && h * 10 >= s.height * 7 && s.x + w <= W) {
                outX = s.x;
                outY = s.y;
                s.x += w;
                return true;
            }
        // A refusal changes nothing, so the caller can grow the atlas and simply try again.
        if (nextY + h > H || w > W) return false;
        shelves.push_back({nextY, h, w});
        outX = 0;
        outY = nextY;
        nextY += h;
        return true;
    }

    // Expects the spot that Place reserved, one pixel wider and higher than the bitmap. That extra
    // column and row stay zero, which keeps neighbouring glyphs from bleeding into each other when
    // filtered.
    void Blit(const std::vector<uint8_t>& bitmap, int w, int h, int ax, int ay) {
        auto& px = atlas->pixels();
        int W = atlas->width();
        for (int r = 0; r < h; ++r) {
            int row =
                ay + (h - 1 - r);  // stb rows run top-down; the texture's row 0 is at the bottom
            for (int c = 0; c < w; ++c) {
                uint8_t v = bitmap[static_cast<size_t>(r) * w + c];
                uint8_t* p = &px[(static_cast<size_t>(row) * W + ax + c) * 4];
                p[0] = p[1] = p[2] = p[3] = v;
            }
        }
        atlas->MarkChanged();
    }
};

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()) {}
FontAtlas::~FontAtlas() = default;

std::shared_ptr<FontAtlas> FontAtlas::FromMemory(std::string name, std::vector<uint8_t> ttf,
                                                 const std::string& source) {
    std::shared_ptr<FontAtlas> f(new FontAtlas());
    Impl& m = *f->impl_;
    m.data = std::move(ttf);
    // stb is given no data length, so input under 12 bytes is turned away before stb reads the
    // header.
    int offset = m.data.size() >= 12 ? stbtt_GetFontOffsetForIndex(m.data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&m.info, m.data.data(), offset)) {
        Log::Error("font \"" + source + "\": not a TrueType font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);
    f->SetName(std::move(name));
    m.atlas = std::make_shared<Texture>(kStartSize, kStartSize);
    m.atlas->SetName(f->name() + " atlas");
    // Mipmapped for signs seen from afar; the UI draws at the rasterised size, so it samples the
    // full-size level anyway.
    m.atlas->filter = TextureFilter::Trilinear;
    m.atlas->wrap = TextureWrap::Clamp;
    // Needs the atlas texture to exist already, and clears it before the first glyph.
    m.Reset(kStartSize);
    return f;
}

std::shared_ptr<FontAtlas> FontAtlas::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("font \"" + path + "\": cannot be opened");
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name. "fonts/Sans.ttf" becomes "Sans", while ".ttf" keeps its leading dot.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return FromMemory(std::move(name), std::move(bytes), path);
}

std::shared_ptr<FontAtlas> FontAtlas::Default() {
    // A failed load is kept as null too, so the file is not tried again.
    static std::shared_ptr<FontAtlas> font = Load(kDefaultPath);
    return font;
}

FontAtlas::Metrics FontAtlas::LineMetrics(int pixelSize) const {
    float s = impl_->Scale(pixelSize);
    return {impl_->ascent * s, impl_->descent * s, impl_->lineGap * s};
}

FontAtlas::Glyph FontAtlas::GetGlyph(uint32_t codepoint, int pixelSize) {
    Impl& m = *impl_;
    // Clamped before the key is made, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    uint64_t key = Key(codepoint, pixelSize);
    if (auto it = m.glyphs.find(key); it != m.glyphs.end()) return it->second;

    Glyph g;
    g.index = stbtt_FindGlyphIndex(&m.info, static_cast<int>(codepoint));
    float s = m.Scale(pixelSize);
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&m.info, g.index, &advance, &lsb);
    g.advance = advance * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&m.info, g.index, s, s, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // Blanks such as the space take no room in the atlas but are still cached with their advance.
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        bool placed = m.Place(w + kPadding, h + kPadding, ax, ay);
        // One doubling may not be enough for a large glyph, so this repeats, from 512 through 1024
        // to 2048.
        while (!placed && m.atlas->width() < kMaxSize) {
            m.Grow();
            placed = m.Place(w + kPadding, h + kPadding, ax, ay);
        }
        if (!placed) {
            m.Reset(
                kMaxSize);  // full at the largest size: start again; texts rebuild what they need
            placed = m.Place(w + kPadding, h + kPadding, ax, ay);
        }
        if (!placed) {  // larger than a whole atlas: drawn blank
            // Cached with size 0, so that asking again is a hit and does not wipe the atlas once
            // more.
            m.glyphs[key] = g;
            return g;
        }
        std::vector<uint8_t> bitmap(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&m.info, bitmap.data(), w, h, w, s, s, g.index);
        m.Blit(bitmap, w, h, ax, ay);
        g.atlasX = ax;
        g.atlasY = ay;
        g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
        // stb's y runs downward from the baseline, so the lower edge is y1 with its sign turned: a
        // tail reaching 3 pixels below gives -3.
        g.offset = Vec2(static_cast<float>(x0), static_cast<float>(-y1));
    }
    m.glyphs[key] = g;
    return g;
}

// Takes glyph indices (Glyph::index), not code points.
float FontAtlas::Kerning(int glyphA, int glyphB, int pixelSize) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, glyphA, glyphB) * impl_->Scale(pixelSize);
}

// The glyph must come from after the last wipe; growth alone leaves its pixel position correct.
AtlasRect FontAtlas::GlyphUv(const Glyph& g) const {
    float W = static_cast<float>(impl_->atlas->width()),
          H = static_cast<float>(impl_->atlas->height());
    return {g.atlasX / W, g.atlasY / H, g.size.x / W, g.size.y / H};
}

float FontAtlas::EmSizeForHeight(float pixelHeight) const {
    // Divides the scale for ascent to descent by the scale for the em. With 2000 units per em and
    // 2400 from ascent to descent, a height of 48 gives an em size of 40.
    return pixelHeight * stbtt_ScaleForPixelHeight(&impl_->info, 1.0f) / impl_->Scale(1);
}

const std::shared_ptr<Texture>& FontAtlas::atlas() const {
    return impl_->atlas;
}
uint64_t FontAtlas::generation() const {
    return impl_->generation;
}
int FontAtlas::glyphCount() const {
    return static_cast<int>(impl_->glyphs.size());
}
uint64_t FontAtlas::atlasEpoch() {
    return g_atlasEpoch;
}

}  // namespace eng

// Font baking with stb_truetype: Latin-1 into one atlas.
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/Log.h"

namespace eng {

std::vector<uint32_t> Font::Decode(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight,
                                 const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Error("cannot load the font " + path);
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->SetName(name.empty() ? path : name);
    font->pixelHeight_ = pixelHeight;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = ascent * scale;
    font->descent_ = -descent * scale;
    font->lineGap_ = gap * scale;

    const int W = 1024;
    int H = pixelHeight > 64 ? 2048 : 1024;
    std::vector<unsigned char> bitmap(static_cast<size_t>(W) * H);
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, bitmap.data(), W, H, 0, 2, nullptr);
    stbtt_PackSetOversampling(&pack, 1, 1);
    struct Range {
        int first, count;
    };
    const Range ranges[] = {{32, 95}, {160, 96}, {0xFFFD, 1}};
    bool packed = true;
    for (const Range& r : ranges) {
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
        if (!stbtt_PackFontRange(&pack, data.data(), 0, pixelHeight, r.first, r.count,
                                 chars.data()))
            packed = false;
        for (int i = 0; i < r.count; ++i) {
            const stbtt_packedchar& pc = chars[static_cast<size_t>(i)];
            Glyph g;
            g.uvMin = Vec2(pc.x0 / float(W), 1.0f - pc.y1 / float(H));
            g.uvMax = Vec2(pc.x1 / float(W), 1.0f - pc.y0 / float(H));
            g.offset = Vec2(pc.xoff, -pc.yoff2);
            g.size = Vec2(pc.xoff2 - pc.xoff, pc.yoff2 - pc.yoff);
            g.advance = pc.xadvance;
            font->glyphs_[static_cast<uint32_t>(r.first + i)] = g;
        }
    }
    stbtt_PackEnd(&pack);
    if (!packed)
        Log::Warning("the font " + path + " did not fit its atlas at " +
                     std::to_string(pixelHeight) + " px");

    auto atlas = std::make_shared<Texture>(W, H);
    atlas->SetName(font->name() + " atlas");
    auto& px = atlas->pixels();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned char v = bitmap[static_cast<size_t>(H - 1 - y) * W + x];
            uint8_t* p = &px[(static_cast<size_t>(y) * W + x) * 4];
            p[0] = p[1] = p[2] = p[3] = v;
        }
    atlas->wrap = TextureWrap::Clamp;
    atlas->filter = TextureFilter::Trilinear;
    atlas->MarkChanged();
    font->atlas_ = atlas;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    std::call_once(once, [] { font = Load(kDefaultPath, 48.0f, "DejaVu Sans"); });
    return font;
}

const Glyph* Font::glyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find(0xFFFD);
    if (it != glyphs_.end() && it->second.advance > 0) return &it->second;
    it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

float Font::MeasureWidth(std::string_view utf8) const {
    float w = 0;
    for (uint32_t cp : Decode(utf8))
        if (const Glyph* g = glyph(cp)) w += g->advance;
    return w;
}

}  // namespace eng

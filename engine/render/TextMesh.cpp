// Quads for 3D text, laid out by line with anchor and alignment.
#include "engine/render/TextMesh.h"

#include "engine/core/Reflect.h"

namespace eng {

namespace {
// The views point into `s` and are good only while that string lives. The loop runs one step past
// the end so that the last line is added without a closing newline: "a\nb" gives two lines, "a\n"
// gives "a" and an empty one, and an empty string gives one empty line.
std::vector<std::string_view> SplitLines(std::string_view s) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == '\n') {
            lines.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}
}  // namespace

// The settings are public fields without setters, so each call compares them with the copies taken
// by the last Rebuild. The default font is filled in first, so that the font compared here is the
// one that gets built.
const Mesh& TextMesh::mesh() {
    if (!font) font = Font::Default();
    if (text != builtText_ || font.get() != builtFont_ || characterSize != builtSize_ ||
        lineSpacing != builtSpacing_ || anchor != builtAnchor_ || alignment != builtAlignment_ ||
        color != builtColor_ || (font && font->generation() != builtGeneration_))
        Rebuild();
    return mesh_;
}

Material* TextMesh::textMaterial() {
    if (!font) font = Font::Default();
    // A material already in the first slot is used as it is; only an empty slot gets a new one,
    // with the atlas of the current font.
    if (sharedMaterials.empty() || !sharedMaterials[0]) {
        auto m =
            std::make_shared<Material>(Shader::Find("Text"), "Text (" + gameObject().name() + ")");
        if (font) m->SetMainTexture(font->atlas());
        m->doubleSided = false;
        SetSharedMaterial(m);
    }
    return sharedMaterials[0].get();
}

// Copies every compared setting before building, so the next mesh() call finds them equal and
// returns the stored quads.
void TextMesh::Rebuild() {
    builtText_ = text;
    builtFont_ = font.get();
    builtSize_ = characterSize;
    builtSpacing_ = lineSpacing;
    builtAnchor_ = anchor;
    builtAlignment_ = alignment;
    builtColor_ = color;
    // Rasterising a glyph of this text may grow the shared atlas and move the glyphs already laid
    // out, so build again until a pass leaves the atlas as it found it (rarely more than twice).
    for (int pass = 0; pass < 4; ++pass) {
        // Taken before the quads are built, so a change made during the pass shows as a difference
        // below. If the fourth pass still changes the atlas, the older value stays here and the
        // next mesh() call builds again.
        builtGeneration_ = font ? font->generation() : 0;
        BuildQuads();
        if (!font || font->generation() == builtGeneration_) break;
    }
}

void TextMesh::BuildQuads() {
    mesh_.Clear();
    mesh_.SetName("Text");
    // The mesh is already cleared here, so emptying the text removes the old quads.
    if (!font || text.empty()) return;
    // With a line height of 40 pixels and a characterSize of 2, s is 0.05 and a glyph 20 pixels
    // wide spans 1 unit. The lower limit of 1 prevents a division by zero.
    float s = characterSize / std::max(font->lineHeight(), 1.0f);  // world units per font pixel
    float lineStep = font->lineHeight() * lineSpacing * s;
    auto lines = SplitLines(text);
    float blockW = 0;
    std::vector<float> widths;
    for (auto l : lines) {
        widths.push_back(font->MeasureWidth(l) * s);
        blockW = std::max(blockW, widths.back());
    }
    // The last line adds its own height but no step: three lines of height 1 with lineSpacing 1.5
    // give 1 + 2 * 1.5 = 4.
    float blockH = font->lineHeight() * s + lineStep * static_cast<float>(lines.size() - 1);
    // Relies on TextAnchor listing three columns per row. LowerCenter is 7, so col is 1 and row is
    // 2: the block is centred on x = 0 and, with top at blockH, stands on y = 0.
    int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float left = col == 0 ? 0 : col == 1 ? -blockW * 0.5f : -blockW;
    float top = row == 0 ? 0 : row == 1 ? blockH * 0.5f : blockH;
    std::vector<uint32_t> tris;
    for (size_t li = 0; li < lines.size(); ++li) {
        float lineLeft = left;
        if (alignment == TextAlignment::Center) lineLeft += (blockW - widths[li]) * 0.5f;
        if (alignment == TextAlignment::Right) lineLeft += blockW - widths[li];
        float baseline = top - font->ascent() * s - lineStep * static_cast<float>(li);
        float pen = lineLeft;
        for (uint32_t cp : Font::Decode(lines[li])) {
            const Glyph* g = font->glyph(cp);
            if (!g) continue;
            // A glyph without area, such as a space, gets no quad but still moves the pen below.
            if (g->size.x > 0 && g->size.y > 0) {
                float x0 = pen + g->offset.x * s, y0 = baseline + g->offset.y * s;
                float x1 = x0 + g->size.x * s, y1 = y0 + g->size.y * s;
                uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
                // Facing -z: top-left, top-right, bottom-right, bottom-left as seen from the front.
                mesh_.vertices.insert(mesh_.vertices.end(),
                                      {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
                mesh_.uv.insert(mesh_.uv.end(), {{g->uvMin.x, g->uvMax.y},
                                                 {g->uvMax.x, g->uvMax.y},
                                                 {g->uvMax.x, g->uvMin.y},
                                                 {g->uvMin.x, g->uvMin.y}});
                for (int k = 0; k < 4; ++k) {
                    mesh_.normals.push_back({0, 0, -1});
                    mesh_.colors.push_back(color);
                }
                tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            pen += g->advance * s;
        }
    }
    mesh_.SetTriangles(std::move(tris));
    mesh_.RecalculateBounds();
}

// Brings the quads up to date first, since the bounds would otherwise belong to the previous text.
// Even this const call can therefore rebuild the mesh and fill in the default font.
Bounds TextMesh::worldBounds() const {
    const_cast<TextMesh*>(this)->mesh();
    return mesh_.bounds().Transformed(transform().localToWorldMatrix());
}

template <>
const std::vector<std::string>& EnumNames<TextAnchor>() {
    static const std::vector<std::string> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names;
}
template <>
const std::vector<std::string>& EnumNames<TextAlignment>() {
    static const std::vector<std::string> names{"Left", "Center", "Right"};
    return names;
}

void TextMesh::Register() {
    Reflect<TextMesh>("TextMesh")
        .Base<Renderer>()
        .Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("color", &TextMesh::color);
}

}  // namespace eng

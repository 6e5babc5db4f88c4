// Texts: TrueType glyphs in an atlas (coverage in red), alignment, wrapping, truncation, sizes that
// follow the canvas scale, and the font's handling of bad files.
#include <algorithm>
#include <fstream>

#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFont.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using uitest::UiTest;

namespace {

// Lays strings out with a real font and checks the glyph quads, the line counts and the atlas
// pixels behind them. Lay gathers the settings for LayoutText, which places glyphs held in the
// font's atlas, and Bounds reduces the resulting quads to one box to compare with the rectangle.
// The layout tests share the default font, so glyphs added by one may still be in the atlas for
// the next; the test that forces the atlas to grow loads a font of its own. The last tests cover
// bad font files, UTF-8 decoding and the Text component's path into the draw list.
struct Extent {
    // Starts inside out, so the first quad sets all four edges.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
// With no quads the inside-out start comes back: maxX is then -1e9 and would pass any upper limit,
// so a check on it needs a quad or line count beside it.
Extent Bounds(const TextLayoutResult& r) {
    Extent e;
    for (const TextQuad& q : r.quads) {
        e.minX = std::min(e.minX, q.position.x), e.minY = std::min(e.minY, q.position.y);
        e.maxX = std::max(e.maxX, q.position.x + q.position.width);
        e.maxY = std::max(e.maxY, q.position.y + q.position.height);
    }
    return e;
}

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        font = UiFont::Default();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use font
        // without checking it.
        ASSERT_TRUE(font) << "DejaVu Sans is part of the set-up (fonts-dejavu-core)";
    }
    // The defaults are wrapping, truncation, 20 units and one pixel per unit; a test names only
    // what it varies.
    TextLayoutResult Lay(const std::string& text, TextAnchor a, UiRect rect,
                         HorizontalWrapMode h = HorizontalWrapMode::Wrap,
                         VerticalWrapMode v = VerticalWrapMode::Truncate, int size = 20,
                         float ppu = 1.0f) {
        TextSettings s;
        s.fontSize = size;
        s.pixelsPerUnit = ppu;
        s.alignment = a;
        s.horizontalOverflow = h;
        s.verticalOverflow = v;
        s.rect = rect;
        return LayoutText(*font, text, s);
    }
    std::shared_ptr<UiFont> font;
};

TEST_F(TextLayoutTest, GlyphsSitInsideTheRectangleForEachAlignment) {
    // Centred on 0, 0, so the centred case can compare the text's middle with zero.
    const UiRect rect{-150, -50, 300, 100};
    struct Case {
        TextAnchor anchor;
        int col, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 1, 1},
                          Case{TextAnchor::LowerRight, 2, 2}, Case{TextAnchor::UpperRight, 2, 0},
                          Case{TextAnchor::LowerLeft, 0, 2}}) {
        TextLayoutResult r = Lay("Kota Satu", c.anchor, rect);
        ASSERT_EQ(r.quads.size(), 8u);  // nine characters, one of them a space
        EXPECT_EQ(r.lineCount, 1);
        Extent e = Bounds(r);
        EXPECT_GE(e.minX, rect.x - 2);
        EXPECT_LE(e.maxX, rect.x + rect.width + 2);
        EXPECT_GE(e.minY, rect.y - 1);
        EXPECT_LE(e.maxY, rect.y + rect.height + 1);
        float cx = (e.minX + e.maxX) / 2, cy = (e.minY + e.maxY) / 2;
        if (c.col == 0) {
            EXPECT_LT(e.minX, rect.x + 4);
        }
        if (c.col == 1) {
            EXPECT_NEAR(cx, 0, 3);
        }
        if (c.col == 2) {
            EXPECT_GT(e.maxX, rect.x + rect.width - 4);
        }
        if (c.row == 0) {
            // Y grows upwards, so the top row is checked against maxY. The slack is wider than
            // sideways because the line's height leaves room above the capitals.
            EXPECT_GT(e.maxY, rect.y + rect.height - 10);
        }
        if (c.row == 1) {
            EXPECT_NEAR(cy, 0, 6);
        }
        if (c.row == 2) {
            // The same at the bottom: "Kota Satu" has no descenders, so its ink ends above the
            // foot of the line.
            EXPECT_LT(e.minY, rect.y + 10);
        }
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesTruncatesWhatDoesNotFitAndOverflowsWhenAsked) {
    const std::string text = "Satu Dua Tiga Empat Lima Enam";
    // Wide enough for one line; its quad count is the reference for the wrapped text.
    TextLayoutResult wide = Lay(text, TextAnchor::UpperLeft, {0, 0, 1000, 200});
    EXPECT_EQ(wide.lineCount, 1);
    TextLayoutResult wrapped = Lay(text, TextAnchor::UpperLeft, {0, 0, 120, 200},
                                   HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow);
    EXPECT_GE(wrapped.lineCount, 3);
    // Spaces have no quads, so those swallowed at a break do not change the count.
    EXPECT_EQ(wrapped.quads.size(),
              wide.quads.size());  // every glyph still drawn, none lost at breaks
    EXPECT_LE(Bounds(wrapped).maxX, 121.0f);
    EXPECT_NEAR(wrapped.height, wrapped.lineCount * font->LineMetrics(20).lineHeight(), 1e-3f);

    // Only as many lines as the height holds are shown.
    float line = font->LineMetrics(20).lineHeight();
    // Two lines and one unit to spare: a third does not fit, and rounding cannot cost the second.
    TextLayoutResult truncated = Lay(text, TextAnchor::UpperLeft, {0, 0, 120, line * 2 + 1});
    EXPECT_EQ(truncated.lineCount, 2);
    EXPECT_LT(truncated.quads.size(), wrapped.quads.size());
    // Not even the first line is shown when it does not fit whole.
    EXPECT_EQ(Lay(text, TextAnchor::UpperLeft, {0, 0, 120, line * 0.5f}).quads.size(), 0u);

    TextLayoutResult over =
        Lay(text, TextAnchor::UpperLeft, {0, 0, 120, 200}, HorizontalWrapMode::Overflow);
    EXPECT_EQ(over.lineCount, 1);
    EXPECT_GT(Bounds(over).maxX, 200.0f);

    // Explicit line breaks, and a word longer than the line broken where it overflows.
    EXPECT_EQ(Lay("Satu\nDua\n\nTiga", TextAnchor::UpperLeft, {0, 0, 500, 500}).lineCount, 4);
    TextLayoutResult longWord =
        Lay("Ngebuuuuuuuuuuuuuuuut", TextAnchor::UpperLeft, {0, 0, 60, 500});
    EXPECT_GE(longWord.lineCount, 3);
    EXPECT_LE(Bounds(longWord).maxX, 61.0f);
}

TEST_F(TextLayoutTest, GlyphsAreRasterisedAtTheSizeTheyCoverOnScreen) {
    UiFont::Glyph small = font->GetGlyph('H', 20);
    UiFont::Glyph big = font->GetGlyph('H', 30);
    EXPECT_NEAR(big.size.y / small.size.y, 1.5f, 0.1f);
    // On a canvas scaled by 1.5 a 20-unit text uses the 30-pixel glyphs, and keeps its size in
    // units.
    TextLayoutResult one = Lay("H", TextAnchor::LowerLeft, {0, 0, 100, 100},
                               HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 20, 1.0f);
    TextLayoutResult scaled = Lay("H", TextAnchor::LowerLeft, {0, 0, 100, 100},
                                  HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 20, 1.5f);
    ASSERT_EQ(scaled.quads.size(), 1u);
    // 20 units at 1.5 pixels each are 30 pixels, so the quad is the 30-pixel glyph's height
    // divided by 1.5.
    EXPECT_NEAR(scaled.quads[0].position.height, big.size.y / 1.5f, 1e-3f);
    EXPECT_NEAR(scaled.quads[0].position.height, one.quads[0].position.height, 1.0f);
}

TEST_F(TextLayoutTest, TheAtlasHoldsCoverageInRedWhereTheUvsPoint) {
    UiFont::Glyph g = font->GetGlyph('W', 40);
    ASSERT_GT(g.size.x, 0);
    const Texture& atlas = *font->atlas();
    AtlasRect uv = font->GlyphUv(g);
    int x0 = static_cast<int>(uv.x * atlas.width()), y0 = static_cast<int>(uv.y * atlas.height());
    EXPECT_EQ(x0, g.atlasX);
    EXPECT_EQ(y0, g.atlasY);
    int covered = 0, ring = 0;
    // Runs one pixel past the glyph on each side, so one pass counts both its ink and the border
    // around it.
    for (int y = y0 - 1; y <= y0 + g.size.y; ++y)
        for (int x = x0 - 1; x <= x0 + g.size.x; ++x) {
            float red = atlas.GetPixel(x, y).r;
            bool inGlyph = x >= x0 && x < x0 + g.size.x && y >= y0 && y < y0 + g.size.y;
            if (inGlyph && red > 0.5f) ++covered;
            if (!inGlyph && red > 0.0f) ++ring;
        }
    EXPECT_GT(covered, 50);
    EXPECT_EQ(ring, 0);  // glyphs never touch: the pixel around each stays clear
    // The same glyph at the same size is kept, not drawn again.
    int count = font->glyphCount();
    UiFont::Glyph again = font->GetGlyph('W', 40);
    EXPECT_EQ(font->glyphCount(), count);
    EXPECT_EQ(again.atlasX, g.atlasX);
}

TEST_F(TextLayoutTest, AFullAtlasGrowsAndLaysOutAgainWithValidUvs) {
    // A separate font, so that growing its atlas leaves the shared one's size and generation
    // alone.
    auto own = UiFont::Load(UiFont::kDefaultPath);
    ASSERT_TRUE(own);
    int startWidth = own->atlas()->width();
    uint64_t generation = own->generation();
    std::string many;
    // The 94 printable ASCII characters without the space; at size 90 they outgrow the starting
    // atlas.
    for (uint32_t c = 33; c < 127; ++c) many += static_cast<char>(c);
    TextSettings s;
    s.fontSize = 90;
    // Overflow both ways, so the small rectangle drops no glyph.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.rect = {0, 0, 100, 100};
    TextLayoutResult r = LayoutText(*own, many, s);
    EXPECT_GT(own->atlas()->width(), startWidth);
    EXPECT_GT(own->generation(), generation);
    // UVs are fractions of the atlas size, so those worked out before a growth would point
    // elsewhere. The result must carry the generation after the last growth.
    EXPECT_EQ(r.generation, own->generation());
    for (const TextQuad& q : r.quads) {
        ASSERT_LE(q.uv.x + q.uv.width, 1.0f + 1e-6f);
        ASSERT_LE(q.uv.y + q.uv.height, 1.0f + 1e-6f);
    }
}

TEST(UiFont, BadFilesGiveOneErrorAndNoFont) {
    ScopedLogCapture log;
    EXPECT_FALSE(UiFont::Load("/nonexistent/Font.ttf"));
    EXPECT_TRUE(log.Contains("cannot be opened"));
    EXPECT_FALSE(UiFont::FromMemory("junk", std::vector<uint8_t>(64, 7), "junk.ttf"));
    EXPECT_TRUE(log.Contains("junk.ttf"));
    // One error for each bad source, not a chain of them.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(Utf8, DecodesMultiByteSequencesAndReplacesBrokenOnes) {
    // One, two, three and four bytes in turn.
    EXPECT_EQ(DecodeUtf8("Aé€😀"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x1F600}));
    // 0xC3 announces a second byte, but the text ends there.
    EXPECT_EQ(DecodeUtf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xFFz"), (std::vector<uint32_t>{0xFFFD, 'z'}));
    // 0xE2 expects continuation bytes and 0x28 is not one, so the lead is replaced and 0x28 is
    // read again as itself. 0xA1 then stands alone and is replaced too.
    EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), (std::vector<uint32_t>{0xFFFD, 0x28, 0xFFFD}));
}

TEST_F(UiTest, ATextComponentDrawsGlyphQuadsFromTheAtlasAndCachesItsLayout) {
    Canvas* canvas = MakeCanvas();
    auto* uang = MakeBox<Text>("Uang", &canvas->gameObject(), {640, 360}, {300, 60});
    uang->text = "4.000";
    uang->fontSize = 28;
    uang->color = Color(1, 0.92f, 0.016f, 1);
    world.StepFrames(1);
    const UiDrawList& list = ui->drawList();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].alphaFromRed);
    EXPECT_EQ(list.commands[0].texture, UiFont::Default()->atlas());
    // Four vertices for each of the five characters; the full stop has a quad as well.
    EXPECT_EQ(list.vertices.size(), 5u * 4u);
    EXPECT_EQ(list.vertices[0].color, uang->color);
    const TextLayoutResult* first = &uang->layout();
    EXPECT_EQ(&uang->layout(), first);
    EXPECT_EQ(uang->layout().quads.size(), 5u);
    // Changed through the plain field; the next frame must notice it and draw six quads.
    uang->text = "12.500";
    world.StepFrames(1);
    EXPECT_EQ(ui->drawList().vertices.size(), 6u * 4u);
    EXPECT_GT(uang->preferredWidth(), 40.0f);
    EXPECT_LT(uang->preferredWidth(), 300.0f);
    EXPECT_GT(uang->preferredHeight(), 28.0f);
}

}  // namespace

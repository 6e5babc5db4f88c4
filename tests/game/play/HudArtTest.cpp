// The HUD's painted artwork: the painter's shapes cover what they should with smooth edges and no
// dark fringes, the dial ticks lie exactly where the needles point for the same values, and every
// texture and the sky the scene file names are in the library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/hud/HudArt.h"
#include "content/hud/Painter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace trayek::content::hud {
namespace {

using eng::Vec2;

// Adds up alpha over the whole canvas, so a shape filled with opaque white gives its area in
// pixels; an edge pixel that is half covered counts 0.5. This compares a drawn shape with a
// formula without fixing single pixels.
float Coverage(const Painter& p) {
    float sum = 0.0f;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) sum += p.At(x, y).a;
    return sum;
}

TEST(HudPainter, ShapesCoverTheirAreaWithBlendedEdges) {
    struct Case {
        const char* name;
        Shape shape;
        float area;
    };
    const float pi = eng::math::kPi;
    // The expected areas come from plain geometry. The rounded box is 40 by 40 less its four
    // corner cut-offs, 1600 - (4 - pi) * 64, about 1545. The outline of width 4 lies half on each
    // side of radius 20, so it runs from 18 to 22. The half ring spans radii 16 to 24 over 180
    // degrees and comes to about 503, the same as the full ring.
    const std::vector<Case> cases = {
        {"circle", shape::Circle({32, 32}, 20.0f), pi * 400.0f},
        {"box", shape::Box({10, 12}, {50, 40}), 40.0f * 28.0f},
        {"rounded box", shape::Box({10, 10}, {50, 50}, 8.0f), 1600.0f - (4.0f - pi) * 64.0f},
        {"triangle", shape::Polygon({{8, 8}, {56, 8}, {8, 56}}), 0.5f * 48.0f * 48.0f},
        {"ring", shape::Outline(shape::Circle({32, 32}, 20.0f), 4.0f),
         pi * (22.0f * 22.0f - 18.0f * 18.0f)},
        {"half ring", shape::Arc({32, 32}, 24.0f, 16.0f, 90.0f, -90.0f),
         0.5f * pi * (576.0f - 256.0f)},
        {"box less a circle",
         shape::Subtract(shape::Box({12, 12}, {52, 52}), shape::Circle({32, 32}, 10.0f)),
         1600.0f - pi * 100.0f},
    };
    for (const Case& c : cases) {
        // A new painter for each case keeps the coverage of one shape out of the next sum.
        Painter p(64, 64);
        p.Fill(c.shape, {1, 1, 1, 1});
        // The tolerance grows with the shape: the circle of about 1257 pixels may be off by about
        // 12.6.
        EXPECT_NEAR(Coverage(p), c.area, 0.01f * c.area) << c.name;
    }
    // An edge half a pixel away is half covered; a straight edge through pixel centres blends.
    Painter p(64, 64);
    // The right edge is at x = 20.5, which is the centre of pixel column 20, so that column gets
    // alpha 0.5. Column 15 lies well inside, and the centre of column 22 is two pixels outside,
    // past the blended edge.
    p.Fill(shape::Box({10.0f, 10.0f}, {20.5f, 20.0f}), {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(p.At(15, 15).a, 1.0f);
    EXPECT_NEAR(p.At(20, 15).a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(p.At(22, 15).a, 0.0f);
}

TEST(HudPainter, LaysColoursOverEachOtherAndLeavesNoDarkFringes) {
    Painter p(32, 32);
    p.Fill(shape::Box({0, 0}, {32, 32}), {0, 0, 1, 1});
    // Half-transparent red over opaque blue gives red 1 * 0.5 and blue 1 * (1 - 0.5), while alpha
    // becomes 0.5 + 1 * 0.5 = 1: painting over an opaque ground must not make it see-through.
    p.Fill(shape::Box({0, 0}, {32, 32}), {1, 0, 0, 0.5f});
    const eng::Color c = p.At(5, 5);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.b, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);

    Painter icon(32, 32);
    icon.Fill(shape::Circle({16, 16}, 6.0f), {1, 1, 1, 1});
    auto texture = icon.ToTexture("test");
    // Transparent pixels beside the white disc are white too, so filtering blends no black in.
    const eng::Color beside = texture->GetPixel(16 + 8, 16);
    // Column 24 lies about 8.5 pixels from the centre of a disc of radius 6, so nothing covers it.
    // Its colour must be kept apart from its zero alpha, because filtering mixes the colours of
    // neighbouring pixels.
    EXPECT_EQ(beside.a, 0.0f);
    EXPECT_GT(beside.r, 0.99f);
    EXPECT_EQ(texture->wrap, eng::TextureWrap::Clamp);
}

class HudArtTest : public ::testing::Test {
  protected:
    // The engine member is built before this body runs, so each test starts with its own engine
    // and a freshly filled library.
    HudArtTest() { RegisterHudAssets(engine); }
    std::shared_ptr<eng::Texture> Texture(const char* name) {
        return engine.assets().Find<eng::Texture>(name);
    }
    eng::Engine engine;
};

TEST_F(HudArtTest, EveryTextureAndTheSkyAreInTheLibrary) {
    // The names are listed by hand, so a new picture is checked here only once its name is added;
    // the file test further down goes through HudArtworks() instead.
    for (const char* name : {art::Wheel,       art::SpeedDial,       art::RpmDial,
                             art::Needle,      art::NeedleCap,       art::GasPedal,
                             art::BrakePedal,  art::ButtonSquare,    art::ButtonWide,
                             art::GearKey,     art::Dialog,          art::BarShade,
                             art::Coin,        art::IconHeadLamp,    art::IconHighBeam,
                             art::IconLeft,    art::IconRight,       art::IconHazard,
                             art::IconHorn,    art::IconTune,        art::IconWiper,
                             art::IconStrobe,  art::IconDoor,        art::IconEngine,
                             art::IconLuggage, art::IconCamera,      art::IconEye,
                             art::IconPark,    art::IconChevronLeft, art::IconChevronRight}) {
        auto t = Texture(name);
        ASSERT_NE(t, nullptr) << name;
        int painted = 0;
        // Each comparison adds 0 or 1, so this counts the pixels that are more than half opaque
        // and leaves faint edges out.
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) painted += t->GetPixel(x, y).a > 0.5f;
        // The limit is two percent of the picture in whole numbers: a 256 by 256 texture needs
        // more than 1310 painted pixels.
        EXPECT_GT(painted, t->width() * t->height() / 50) << name << " is nearly empty";
    }
    auto sky = engine.assets().Find<eng::Material>(art::Sky);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->shader()->name(), "Skybox/Procedural");
}

// The brightness of a dial texture at a radius (texture pixels) along a needle angle.
float DialAt(const eng::Texture& dial, float angle, float radius) {
    // The centre is fixed at (128, 128), so the helper fits dials of 256 by 256 pixels. Angle 0
    // points to positive y, so a radius of 100 then reads pixel (128, 228).
    const Vec2 p = Vec2(128.0f) + DirectionOf(angle) * radius;
    return dial.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)).r;
}

TEST_F(HudArtTest, DialTicksLieWhereTheNeedlesPointForTheSameValue) {
    struct Case {
        const char* texture;
        DialScale scale;
    };
    for (const Case& c : {Case{art::SpeedDial, kSpeedScale}, Case{art::RpmDial, kRpmScale}}) {
        auto dial = Texture(c.texture);
        ASSERT_NE(dial, nullptr);
        // The added 0.1 keeps the last major tick in the loop when repeated float additions end
        // slightly above the maximum.
        for (float v = 0.0f; v <= c.scale.max + 0.1f; v += c.scale.majorStep) {
            EXPECT_GT(DialAt(*dial, c.scale.AngleOf(v), 100.0f), 0.9f)
                << c.texture << ": a major tick at " << v;
            // Half a minor step past a major tick is the middle of a gap, where the dial must be
            // dark. At the last major tick this point would lie beyond the end of the scale, so it
            // is left out.
            const float between = v + 0.5f * c.scale.minorStep;
            if (between < c.scale.max) {
                EXPECT_LT(DialAt(*dial, c.scale.AngleOf(between), 95.0f), 0.3f)
                    << c.texture << ": no tick at " << between;
            }
        }
    }
    // Turning a needle by a positive angle turns it counter-clockwise, as the UI turns images.
    EXPECT_NEAR(DirectionOf(90.0f).x, -1.0f, 1e-6f);
    // Zero degrees is straight up; with 90 degrees pointing to negative x this settles both the
    // starting direction and the sense of the angles.
    EXPECT_NEAR(DirectionOf(0.0f).y, 1.0f, 1e-6f);
}

TEST_F(HudArtTest, TheWheelCarriesItsTopMarkAndTheNeedleItsPivot) {
    auto wheel = Texture(art::Wheel);
    // Both rim samples lie 112 pixels from the centre, one above it and one to its right, so only
    // the mark can make them differ. The sample at (178, 178) is about 71 pixels out on the
    // diagonal, between the hub and the rim.
    const eng::Color top = wheel->GetPixel(128, 240);
    EXPECT_GT(top.r, 0.9f);
    EXPECT_LT(top.b, 0.2f) << "yellow at the top of the rim";
    EXPECT_LT(wheel->GetPixel(240, 128).r, 0.4f) << "dark rim elsewhere";
    EXPECT_EQ(wheel->GetPixel(128 + 50, 128 + 50).a, 0.0f) << "open between the spokes";

    auto needle = Texture(art::Needle);
    // The pivot is stored as a fraction of the height, so the row follows the texture if its size
    // changes. Rows count from the bottom, which puts the tip near the last row.
    const int pivotRow = static_cast<int>(kNeedlePivotY * static_cast<float>(needle->height()));
    EXPECT_EQ(needle->GetPixel(needle->width() / 2, pivotRow).a, 1.0f);
    EXPECT_EQ(needle->GetPixel(needle->width() / 2, needle->height() - 8).a, 1.0f) << "the tip";
    EXPECT_EQ(needle->GetPixel(2, needle->height() / 2).a, 0.0f);
}

// The builder paints the textures into the content folder once; the game reads them back as they
// were painted. A file that is missing or damaged is painted again at start, never used.
TEST(HudArtFiles, TheGameLoadsThePaintedFilesAndPaintsWhatIsMissingOrDamaged) {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and is copied to dir only after the call.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trayek-hud-art-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    // The destructor removes the folder even when a failed ASSERT leaves the test early. It is
    // declared before the engine, so the engine is destroyed first and the folder goes last.
    struct Cleanup {
        std::string dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{dir};

    ASSERT_TRUE(WriteHudArt(dir));
    std::filesystem::remove(HudArtFile(dir, art::Coin));
    // The temporary stream closes at the end of this statement, so the bad bytes are on disk
    // before the engine reads them. The coin is now absent and the wheel present but unreadable,
    // which covers both ways a file can fail.
    std::ofstream(HudArtFile(dir, art::Wheel), std::ios::binary) << "not a png";

    eng::EngineConfig config;
    config.headless = true;
    config.contentDir = dir;
    // The capture has to exist before the assets are registered, since the warning is logged
    // during that call.
    eng::ScopedLogCapture log;
    eng::Engine engine(config);
    RegisterHudAssets(engine);
    EXPECT_TRUE(log.Contains("2 HUD textures are missing")) << "one warning for both";
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);

    for (const HudArtwork& artwork : HudArtworks()) {
        SCOPED_TRACE(artwork.name);
        const auto loaded = engine.assets().Find<eng::Texture>(artwork.name);
        ASSERT_NE(loaded, nullptr);
        // Painting again gives the reference, so painting must be repeatable and the file format
        // lossless. The coin and the wheel pass through the same comparison, which shows that
        // their replacements match too.
        const auto painted = artwork.paint();
        EXPECT_EQ(loaded->width(), painted->width());
        EXPECT_EQ(loaded->height(), painted->height());
        EXPECT_TRUE(loaded->pixels() == painted->pixels());
        // Wrap and filter are not part of the pixel data, so textures read from files need them
        // set just as painted ones do.
        EXPECT_EQ(loaded->wrap, eng::TextureWrap::Clamp);
        EXPECT_EQ(loaded->filter, eng::TextureFilter::Trilinear);
    }
}

}  // namespace
}  // namespace trayek::content::hud

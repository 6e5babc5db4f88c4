// Filled images: the vertices of strips and pie sweeps, and where they land on screen.
#include <algorithm>

#include "engine/ui/ImageFill.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using uitest::UiTest;

namespace {

// Checks the geometry of partly filled images, first as plain numbers and then on screen. Most
// tests call BuildFill() with a rectangle, a texture rectangle and the settings, and examine the
// positions, uvs and triangle indices it returns, with no scene involved. The last test sets the
// same kind of fill on a UiImage and reads the result from the draw list after a stepped frame.
// Settings are written as method, origin, amount and clockwise, and the meaning of the origin
// number depends on the method.
const UiRect kSquare{-50, -50, 100, 100};  // a 100-unit image with its pivot in the middle
const UiRect kFullUv{0, 0, 1, 1};

TEST(ImageFill, AHorizontalStripCutsPositionsAndTextureTogether) {
    // The texture rectangle is the right half, so a cut at 30 % falls at 0.5 + 0.3 × 0.5 = 0.65 in
    // u and at -50 + 30 = -20 in x. Cutting one without the other would squeeze the picture
    // instead of hiding part of it.
    FillMesh m =
        BuildFill(kSquare, {0.5f, 0.0f, 0.5f, 1.0f}, {FillMethod::Horizontal, 0, 0.3f, true});
    const std::vector<Vec2> expected = {{-50, -50}, {-50, 50}, {-20, 50}, {-20, -50}};
    ASSERT_EQ(m.positions.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_LT(glm::length(m.positions[i] - expected[i]), 1e-4f) << i;
    ASSERT_EQ(m.uvs.size(), 4u);
    EXPECT_NEAR(m.uvs[2].x, 0.65f, 1e-6f);  // 30 % across the right half of the texture
    EXPECT_EQ(m.uvs[0], Vec2(0.5f, 0.0f));
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));

    // Origin 1 keeps the right end: the strip starts at 50 - 30 = 20 and its texture at 1 - 0.3 =
    // 0.7.
    FillMesh right = BuildFill(kSquare, kFullUv, {FillMethod::Horizontal, 1, 0.3f, true});
    EXPECT_NEAR(right.positions[0].x, 20, 1e-5f);
    EXPECT_NEAR(right.uvs[0].x, 0.7f, 1e-6f);
}

TEST(ImageFill, AHalfClockwiseSweepFromTheBottomIsTheLeftHalf) {
    FillMesh m = BuildFill(kSquare, kFullUv, {FillMethod::Radial360, 0, 0.5f, true});
    // The centre, the start below it, the two left corners, the end above it.
    ASSERT_EQ(m.positions.size(), 5u);
    EXPECT_EQ(m.positions[0], Vec2(0, 0));
    EXPECT_NEAR(m.positions[1].x, 0, 1e-4f);
    EXPECT_NEAR(m.positions[1].y, -50, 1e-4f);
    EXPECT_EQ(m.positions[2], Vec2(-50, -50));
    EXPECT_EQ(m.positions[3], Vec2(-50, 50));
    EXPECT_NEAR(m.positions[4].x, 0, 1e-4f);
    EXPECT_NEAR(m.positions[4].y, 50, 1e-4f);
    // The triangles form a fan around vertex 0, the centre, so n rim points give n - 1 triangles;
    // here 4 points give 3.
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    EXPECT_EQ(m.uvs[2], Vec2(0, 0));
    EXPECT_EQ(m.uvs[0], Vec2(0.5f, 0.5f));
}

TEST(ImageFill, EveryMethodCoversTheRightPartForItsOriginDirectionAndAmount) {
    struct Case {
        const char* what;
        FillSettings fill;
        // Share of the whole 100 × 100 square, multiplied by 10000 for comparison with the mesh's
        // area.
        float areaFraction;
        // The area alone cannot tell a correct slice from its mirror image, so these points settle
        // which side was filled. A full fill has nothing outside to list.
        std::vector<Vec2> inside, outside;
    };
    // Origins for a full circle run 0 bottom, 1 right, 2 top, 3 left. The quarter-circle fills
    // count corners instead, with 0 the lower left and 2 the upper right, so a number cannot be
    // carried over from one method to another.
    const std::vector<Case> cases = {
        {"horizontal from the left",
         {FillMethod::Horizontal, 0, 0.3f, true},
         0.3f,
         {{-40, 0}},
         {{-10, 0}}},
        {"horizontal from the right",
         {FillMethod::Horizontal, 1, 0.3f, true},
         0.3f,
         {{40, 0}},
         {{10, 0}}},
        {"vertical from the bottom",
         {FillMethod::Vertical, 0, 0.5f, true},
         0.5f,
         {{0, -25}},
         {{0, 25}}},
        {"vertical from the top",
         {FillMethod::Vertical, 1, 0.25f, true},
         0.25f,
         {{0, 40}},
         {{0, 10}}},
        {"360 bottom clockwise quarter",
         {FillMethod::Radial360, 0, 0.25f, true},
         0.25f,
         {{-25, -25}},
         {{25, -25}, {-25, 25}}},
        {"360 bottom counter-clockwise quarter",
         {FillMethod::Radial360, 0, 0.25f, false},
         0.25f,
         {{25, -25}},
         {{-25, -25}}},
        {"360 top clockwise half",
         {FillMethod::Radial360, 2, 0.5f, true},
         0.5f,
         {{25, 0}},
         {{-25, 0}}},
        {"360 right clockwise three quarters",
         {FillMethod::Radial360, 1, 0.75f, true},
         0.75f,
         {{25, -25}, {-25, -25}, {-25, 25}},
         {{25, 25}}},
        {"360 left counter-clockwise eighth",
         {FillMethod::Radial360, 3, 0.125f, false},
         0.125f,
         {{-45, -10}},
         {{-45, 10}, {-10, -45}}},
        {"360 full", {FillMethod::Radial360, 0, 1.0f, true}, 1.0f, {{45, 45}, {-45, -45}}, {}},
        {"90 lower-left clockwise half",
         {FillMethod::Radial90, 0, 0.5f, true},
         0.5f,
         {{-40, 30}},
         {{30, -40}}},
        {"90 lower-left counter-clockwise half",
         {FillMethod::Radial90, 0, 0.5f, false},
         0.5f,
         {{30, -40}},
         {{-40, 30}}},
        {"90 upper-right clockwise half",
         {FillMethod::Radial90, 2, 0.5f, true},
         0.5f,
         {{40, -30}},
         {{-30, 40}}},
        {"180 bottom clockwise half",
         {FillMethod::Radial180, 0, 0.5f, true},
         0.5f,
         {{-25, 0}},
         {{25, 0}}},
        {"180 top counter-clockwise half",
         {FillMethod::Radial180, 2, 0.5f, false},
         0.5f,
         {{-25, 0}},
         {{25, 0}}},
        {"180 left full", {FillMethod::Radial180, 1, 1.0f, true}, 1.0f, {{45, 45}, {45, -45}}, {}},
    };
    for (const Case& c : cases) {
        FillMesh m = BuildFill(kSquare, kFullUv, c.fill);
        EXPECT_NEAR(m.Area(), c.areaFraction * 10000.0f, 0.5f) << c.what;
        for (Vec2 p : c.inside)
            EXPECT_TRUE(m.Covers(p)) << c.what << " should cover " << p.x << "," << p.y;
        for (Vec2 p : c.outside)
            EXPECT_FALSE(m.Covers(p)) << c.what << " should not cover " << p.x << "," << p.y;
        for (Vec2 p : m.positions) {
            // Rim points lie on the edges and corners, so Contains() has to count the border as
            // inside.
            EXPECT_TRUE(kSquare.Contains(p)) << c.what;
        }
    }
    // An amount of zero, or a rectangle without width, gives no triangles at all rather than flat
    // ones.
    EXPECT_TRUE(
        BuildFill(kSquare, kFullUv, {FillMethod::Radial360, 0, 0.0f, true}).indices.empty());
    EXPECT_TRUE(
        BuildFill({0, 0, 0, 10}, kFullUv, {FillMethod::Radial360, 0, 0.5f, true}).indices.empty());
}

TEST(ImageFill, PiesOnWideRectanglesFollowTheAngleNotTheArea) {
    // A 200×100 rectangle swept an eighth of a turn clockwise from the bottom: the ray at 225°
    // leaves through the bottom edge at x = -50, so the slice is a triangle of 50 × 50 / 2.
    FillMesh m =
        BuildFill({-100, -50, 200, 100}, kFullUv, {FillMethod::Radial360, 0, 0.125f, true});
    // An eighth of the area would be 20000 / 8 = 2500, twice the real slice. Only on a square do
    // an eighth of the turn and an eighth of the area agree.
    EXPECT_NEAR(m.Area(), 1250.0f, 0.5f);
    EXPECT_NEAR(m.positions.back().x, -50.0f, 1e-3f);
    EXPECT_NEAR(m.positions.back().y, -50.0f, 1e-3f);
}

TEST_F(UiTest, AFilledImageDrawsItsFillInScreenPixels) {
    // A 1920 × 1080 screen is 1.5 times the 1280 × 720 canvas, so the bar of 200 × 100 at 640, 360
    // becomes 300 × 150 pixels around 960, 540.
    input().SetScreenSize(1920, 1080);
    Canvas* canvas = MakeCanvas();
    auto* bar = MakeBox<UiImage>("LoadingBar", &canvas->gameObject(), {640, 360}, {200, 100});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    bar->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    world.StepFrames(1);
    const UiDrawList& list = ui->drawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    // The limits start far beyond the screen on the wrong side, so the first vertex replaces them
    // all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const UiVertex& v : list.vertices) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
        EXPECT_EQ(v.color, bar->color);
    }
    // Centre 960, 540; half of 300 pixels wide from the left; 150 tall.
    EXPECT_NEAR(minX, 810, 1e-3f);
    EXPECT_NEAR(maxX, 960, 1e-3f);
    EXPECT_NEAR(minY, 465, 1e-3f);
    EXPECT_NEAR(maxY, 615, 1e-3f);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, nullptr);

    // SetFillAmount() clamps, so 1.7 is stored as a full image.
    bar->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    bar->fillMethod = FillMethod::Radial360;
    bar->SetFillAmount(0.0f);
    world.StepFrames(1);
    // An empty fill leaves no vertices in the list, not a quad of no size.
    EXPECT_TRUE(ui->drawList().vertices.empty());
    bar->SetFillAmount(0.5f);
    world.StepFrames(1);
    // Half a turn from the middle of a side passes two corners: the centre, two ends and two
    // corners make 5 vertices, and the fan of 3 triangles has 9 indices.
    EXPECT_EQ(ui->drawList().vertices.size(), 5u);
    EXPECT_EQ(ui->drawList().indices.size(), 9u);
}

}  // namespace

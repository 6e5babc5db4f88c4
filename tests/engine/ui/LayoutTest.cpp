// Canvas scaling for any window and anchored layout: where rectangles land in pixels.
#include <cmath>

#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using uitest::UiTest;

namespace {

void ExpectCorners(const RectTransform& rt, Vec2 lowerLeft, Vec2 upperRight, float tol = 1e-3f) {
    auto c = rt.GetWorldCorners();
    EXPECT_NEAR(c[0].x, lowerLeft.x, tol) << rt.name();
    EXPECT_NEAR(c[0].y, lowerLeft.y, tol) << rt.name();
    EXPECT_NEAR(c[2].x, upperRight.x, tol) << rt.name();
    EXPECT_NEAR(c[2].y, upperRight.y, tol) << rt.name();
}

TEST(CanvasScale, MatchesWidthHeightOrABlendInLogSpace) {
    Engine engine;
    auto* canvas = GameObject::Create("C")->AddComponent<Canvas>();
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    for (const Case& c :
         {Case{{1280, 720}, 0.5f, 1.0f}, Case{{1920, 1080}, 0.0f, 1.5f},
          Case{{1920, 1080}, 1.0f, 1.5f}, Case{{2560, 720}, 0.0f, 2.0f},
          Case{{2560, 720}, 1.0f, 1.0f}, Case{{2560, 720}, 0.5f, std::sqrt(2.0f)},
          Case{{640, 720}, 0.0f, 0.5f}, Case{{2400, 1080}, 0.5f, std::sqrt(1.875f * 1.5f)}}) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFor(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFor({1920, 1080}), 2.0f);
}

TEST_F(UiTest, AnchorsPlaceRectanglesAtTwoWindowSizes) {
    Canvas* canvas = MakeCanvas();
    GameObject* root = &canvas->gameObject();
    auto* corner = MakeElement("TopRight", root, {1, 1}, {1, 1}, {1, 1}, {-20, -10}, {200, 100});
    auto* panel = MakeElement("Stretch", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    auto* child = MakeElement("Child", &panel->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                              {0, 10}, {100, 50});

    world.StepFrames(1);
    ExpectCorners(*corner, {1060, 610}, {1260, 710});
    ExpectCorners(*panel, {20, 20}, {1260, 700});
    ExpectCorners(*child, {590, 30}, {690, 80});
    EXPECT_EQ(panel->size(), Vec2(1240, 680));
    EXPECT_NEAR(corner->position().x, 1260, 1e-3f);  // the pivot, in pixels
    EXPECT_NEAR(child->transform().position().y, 30, 1e-3f);

    input().SetScreenSize(1920, 1080);
    world.StepFrames(1);
    EXPECT_NEAR(canvas->scale(), 1.5f, 1e-6f);
    ExpectCorners(*corner, {1590, 915}, {1890, 1065});
    ExpectCorners(*panel, {30, 30}, {1890, 1050});
    ExpectCorners(*child, {885, 45}, {1035, 120});

    // A wider screen than the reference: the corner keeps its scaled margins to the corner.
    input().SetScreenSize(2400, 1080);
    world.StepFrames(1);
    float s = canvas->scale();
    ExpectCorners(*corner, {2400 - 220 * s, 1080 - 110 * s}, {2400 - 20 * s, 1080 - 10 * s});
    EXPECT_NEAR(panel->size().x * s, 2400 - 40 * s, 1e-2f);
}

TEST_F(UiTest, SettersApplyAtOnceAndSetSizeIgnoresTheAnchorSpan) {
    Canvas* canvas = MakeCanvas();
    auto* bar =
        MakeElement("Bar", &canvas->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {0, 40});
    EXPECT_EQ(bar->size(), Vec2(1280, 40));
    bar->SetSize({300, 40});
    EXPECT_EQ(bar->size(), Vec2(300, 40));
    EXPECT_EQ(bar->sizeDelta(), Vec2(-980, 40));
    bar->SetAnchoredPosition({100, 0});
    EXPECT_NEAR(bar->position().x, 100, 1e-4f);  // read back before any frame
    EXPECT_NEAR(bar->position().y, 360, 1e-4f);
}

TEST_F(UiTest, RotationAndScaleTurnTheRectangleAndItsHitArea) {
    Canvas* canvas = MakeCanvas();
    auto* wheel = MakeBox("Wheel", &canvas->gameObject(), {640, 360}, {200, 50});
    wheel->transform().SetLocalEulerAngles({0, 0, 90});
    world.StepFrames(1);
    auto c = wheel->GetWorldCorners();
    // A quarter turn counter-clockwise: the lower-left corner goes to the lower-right.
    EXPECT_NEAR(c[0].x, 665, 1e-3f);
    EXPECT_NEAR(c[0].y, 260, 1e-3f);
    EXPECT_TRUE(wheel->ContainsScreenPoint({640, 450}));
    EXPECT_FALSE(wheel->ContainsScreenPoint({730, 360}));
    wheel->transform().SetLocalEulerAngles({0, 0, 0});
    wheel->transform().SetLocalScale({2, 1, 1});
    EXPECT_TRUE(wheel->ContainsScreenPoint({830, 360}));
    EXPECT_NEAR(wheel->ScreenToLocal({830, 360}).x, 95, 1e-3f);
}

TEST_F(UiTest, ChildrenWithoutARectTransformPassTheLayoutOn) {
    Canvas* canvas = MakeCanvas();
    GameObject* group = world.Create("Plain");
    group->transform().SetParent(&canvas->transform(), false);
    auto* inner = MakeElement("Inner", group, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 30});
    input().SetScreenSize(2560, 1440);
    world.StepFrames(1);
    // The plain object sits at the canvas pivot, so the inner box is 10, 20 units from there.
    ExpectCorners(*inner, {1280 + 20, 720 + 40}, {1280 + 80, 720 + 100});
}

// Layout runs when something it depends on changes, not every frame: a parent's size, a new
// parent, a canvas setting, and a canvas put inside another must all still show.
TEST_F(UiTest, LayoutFollowsParentsNewParentsAndCanvasSettingsWithoutAFullPass) {
    Canvas* canvas = MakeCanvas();
    auto* panel = MakeBox("Panel", &canvas->gameObject(), {640, 360}, {400, 200});
    auto* fill =
        MakeElement("Fill", &panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    auto* other = MakeBox("Other", &canvas->gameObject(), {200, 200}, {100, 100});
    auto* corner =
        MakeElement("Corner", &fill->gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    world.StepFrames(1);
    ExpectCorners(*fill, {450, 270}, {830, 450});
    ExpectCorners(*corner, {820, 440}, {830, 450});

    panel->SetSizeDelta({600, 300});  // at once, down two levels
    ExpectCorners(*fill, {350, 220}, {930, 500});
    ExpectCorners(*corner, {920, 490}, {930, 500});

    fill->transform().SetParent(&other->transform(), false);  // at once, in the new parent
    ExpectCorners(*fill, {160, 160}, {240, 240});
    ExpectCorners(*corner, {230, 230}, {240, 240});

    canvas->referenceResolution = {640, 360};  // a plain field: on the next frame
    world.StepFrames(1);
    ExpectCorners(*other, {300, 300}, {500, 500});
    ExpectCorners(*corner, {460, 460}, {480, 480});

    // A canvas moved into another is laid out as part of it from then on.
    Canvas* inner = MakeCanvas("Inner");
    world.StepFrames(1);
    ExpectCorners(RectTransform::Require(inner->gameObject()), {0, 0}, {1280, 720});
    inner->transform().SetParent(&other->transform(), false);
    world.StepFrames(1);
    ExpectCorners(RectTransform::Require(inner->gameObject()), {300, 300}, {500, 500});
}

}  // namespace

namespace {

TEST_F(UiTest, AMinimumSizeHoldsTheScaleBackAndAnAdvertsCanvasIgnoresThePlayersSize) {
    Canvas* canvas = MakeCanvas("Hud", 1.0f);
    canvas->minimumSize = {1280, 720};
    Canvas* free = MakeCanvas("Free", 1.0f);
    Canvas* advert = MakeCanvas("Advert", 1.0f);
    advert->takesPlayerScale = false;
    ui->SetUserScale(1.5f);
    struct Case {
        Vec2 screen;
        float held;  // the minimum's scale
        float free;  // the player's size on the screen's own scale
    };
    for (const Case& c : {Case{{1280, 720}, 1.0f, 1.5f}, Case{{2560, 1440}, 2.0f, 3.0f},
                          Case{{960, 720}, 0.75f, 1.5f}, Case{{2340, 1080}, 1.5f, 2.25f}}) {
        EXPECT_FLOAT_EQ(canvas->ScaleFor(c.screen), c.held) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(free->ScaleFor(c.screen), c.free) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(advert->ScaleFor(c.screen), c.free / 1.5f);
    }
    ui->SetUserScale(0.8f);  // a smaller size has room anywhere
    EXPECT_FLOAT_EQ(canvas->ScaleFor({1280, 720}), 0.8f);
    EXPECT_FLOAT_EQ(advert->ScaleFor({1280, 720}), 1.0f);
}

TEST_F(UiTest, AFittingRectangleShrinksAndMovesInToLieWholeBelowItsClearStrip) {
    Canvas* canvas = MakeCanvas("Pause", 1.0f);
    GameObject* root = &canvas->gameObject();
    // 600 tall, centred: it fits 720 but not below a strip of 100 and margins of 10.
    auto* page = MakeBox("Page", root, {640, 360}, {500, 600});
    page->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    page->SetAnchoredPosition({0, 0});
    // A card hanging under it belongs to what must fit.
    MakeElement("Card", &page->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -10}, {400, 90});
    page->SetFit(true, 10.0f, 100.0f);
    world.StepFrames(1);
    const float k = (720.0f - 20.0f - 100.0f) / 700.0f;
    EXPECT_NEAR(page->transform().localScale().x, k, 1e-4f);
    auto c = page->GetWorldCorners();
    EXPECT_NEAR(c[2].y, 720.0f - 110.0f, 0.01f) << "the top keeps below the strip";
    EXPECT_NEAR(c[0].y - 100.0f * k, 10.0f, 0.01f) << "the card's bottom on the margin";
    EXPECT_NEAR(c[2].x - c[0].x, 500.0f * k, 0.01f);
    EXPECT_NEAR((c[0].x + c[2].x) / 2, 640.0f, 0.01f) << "no need to move sideways";

    // The strip is the screen's, not the player's (the margin is the canvas's): a larger UI size
    // shrinks the page more but keeps it under the same strip, and pointers reach it where it is
    // drawn.
    ui->SetUserScale(1.5f);
    world.StepFrames(1);
    c = page->GetWorldCorners();
    EXPECT_NEAR(c[2].y, 720.0f - 100.0f - 10.0f * 1.5f, 0.5f);
    EXPECT_TRUE(page->ContainsScreenPoint({640, c[2].y - 2}));
    EXPECT_FALSE(page->ContainsScreenPoint({640, c[2].y + 2}));

    // With room for it whole it keeps its size, moved up only so that the card is on the screen;
    // without the fit it is back where its anchors put it.
    ui->SetUserScale(1.0f);
    page->SetFit(true);
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(page->transform().localScale().x, 1.0f);
    EXPECT_NEAR(page->GetWorldCorners()[0].y, 100.0f, 0.01f);
    page->SetFit(false);
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(page->transform().localScale().x, 1.0f);
    EXPECT_NEAR(page->GetWorldCorners()[0].y, 60.0f, 0.01f);
}

}  // namespace

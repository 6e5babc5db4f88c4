// The two small HUD components: the colour-switching image and the blinking label.
#include <gtest/gtest.h>

#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "game/trip/Blinker.h"
#include "game/trip/ColorImg.h"
#include "game/trip/TripTypes.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek {
namespace {

const eng::Color kOff{0.2f, 0.2f, 0.2f, 1.0f};
const eng::Color kOn{1.0f, 0.8f, 0.0f, 1.0f};
// Differs from both list entries, so a check can tell an untouched image from one that was
// painted.
const eng::Color kOwn{0.0f, 0.5f, 1.0f, 1.0f};

class ColorImgTest : public eng::testing::HeadlessWorldTest {
  protected:
    // An element with an image of its own colour and a ColorImg woken after `configure`.
    ColorImg* Make(const std::function<void(ColorImg&)>& configure = {}, bool raw = false) {
        // Waking waits for EndBatch, so flags such as updateIndexZero are already set when the
        // component first reads them.
        world.engine().BeginBatch();
        eng::GameObject* o = world.Create("Element");
        if (raw)
            o->AddComponent<eng::RawImage>()->color = kOwn;
        else
            o->AddComponent<eng::UiImage>()->color = kOwn;
        auto* c = o->AddComponent<ColorImg>();
        // Set before configure runs, so a test can still replace or clear the list.
        c->colors = {kOff, kOn};
        // An empty std::function converts to false; calling it would throw.
        if (configure) configure(*c);
        world.engine().EndBatch();
        return c;
    }
};

TEST_F(ColorImgTest, TakesItsOwnImageAndSetsTheChosenEntry) {
    ColorImg* c = Make();
    ASSERT_EQ(c->image, c->GetComponent<eng::UiImage>());
    EXPECT_EQ(c->rawImage, nullptr) << "the raw image is only looked for when there is no image";
    EXPECT_EQ(c->image->color, kOwn) << "creation changes no colour";
    c->setColor(1);
    EXPECT_EQ(c->image->color, kOn);
    EXPECT_EQ(c->indexColor, 1);
    c->toogleColor();
    EXPECT_EQ(c->image->color, kOff);
    EXPECT_EQ(c->indexColor, 0);
}

TEST_F(ColorImgTest, OutOfRangeIndicesAndAnInactiveElementChangeNothing) {
    ColorImg* c = Make();
    // Moves away from entry 0 first, so that an index wrongly reset to 0 would show.
    c->setColor(1);
    // Two entries make 0 and 1 valid; 2 is the first index past the end.
    for (int bad : {2, -1, 100}) {
        c->setColor(bad);
        EXPECT_EQ(c->image->color, kOn) << bad;
        EXPECT_EQ(c->indexColor, 1) << bad;
    }
    c->isActive = false;
    c->setColor(0);
    EXPECT_EQ(c->image->color, kOn);
    // The remembered index is still 1 and now lies outside the shortened list.
    c->colors.resize(1);
    // Switched on again so that the length of the list, and not the inactive flag, is what stops
    // the toggle.
    c->isActive = true;
    c->toogleColor();
    EXPECT_EQ(c->image->color, kOn) << "one colour: nothing to toggle";
}

// Waking overwrites entry 0 with the image's own colour and leaves entry 1 alone. An empty list
// has no entry 0 to write to and has to stay empty.
TEST_F(ColorImgTest, UpdateIndexZeroTakesTheOwnColourAsTheOffColour) {
    ColorImg* c = Make([](ColorImg& ci) { ci.updateIndexZero = true; });
    EXPECT_EQ(c->colors[0], kOwn);
    EXPECT_EQ(c->colors[1], kOn);
    ColorImg* none = Make([](ColorImg& ci) {
        ci.updateIndexZero = true;
        ci.colors.clear();
    });
    EXPECT_TRUE(none->colors.empty());
}

TEST_F(ColorImgTest, RawImagesAreColouredToo) {
    ColorImg* c = Make({}, true);
    ASSERT_EQ(c->image, nullptr);
    ASSERT_EQ(c->rawImage, c->GetComponent<eng::RawImage>());
    c->setColor(1);
    EXPECT_EQ(c->rawImage->color, kOn);
}

// Showing the element applies the entry at the remembered index. That is 0 on first activation,
// which replaces the image's own colour, and 1 after the hide and show, which paints over the
// foreign colour.
TEST_F(ColorImgTest, UpdateOnEnableReappliesTheCurrentColourWhenShownAgain) {
    ColorImg* c = Make([](ColorImg& ci) { ci.updateOnEnable = true; });
    EXPECT_EQ(c->image->color, kOff) << "entry 0 applied when it first becomes active";
    c->setColor(1);
    c->gameObject().SetActive(false);
    c->image->color = kOwn;  // something else painted it meanwhile
    c->gameObject().SetActive(true);
    EXPECT_EQ(c->image->color, kOn);
}

class BlinkerTest : public eng::testing::HeadlessWorldTest {
  protected:
    BlinkerTest() {
        RegisterTripTypes();  // the repeated call goes by name
        label = world.Create("Label");
        // The blinker wakes here, before it has a label. It sits on an object of its own, so
        // hiding the label does not switch the blinker off.
        blinker = world.CreateWith<Blinker>("Blinker");
        blinker->flashing_Label = label;
    }
    eng::GameObject* label = nullptr;
    Blinker* blinker = nullptr;
};

// The samples fall at 0.45, 0.55, 0.95 and 1.05 seconds, a small margin on either side of the
// toggles at 0.5 and 1.0, so frame rounding cannot decide the result.
TEST_F(BlinkerTest, TheLabelTogglesAtOnceAndThenEveryHalfSecond) {
    blinker->activeBlinker();
    EXPECT_FALSE(label->activeSelf()) << "toggled at 0";
    world.StepSeconds(0.45f);
    EXPECT_FALSE(label->activeSelf());
    world.StepSeconds(0.1f);
    EXPECT_TRUE(label->activeSelf()) << "toggled at 0.5";
    world.StepSeconds(0.4f);
    EXPECT_TRUE(label->activeSelf());
    world.StepSeconds(0.1f);
    EXPECT_FALSE(label->activeSelf()) << "toggled at 1.0";
}

// The blink is stopped while the label is hidden, so stopping has to show it again. Two seconds
// would have held four more toggles.
TEST_F(BlinkerTest, DisablingStopsTheBlinkAndLeavesTheLabelVisible) {
    blinker->activeBlinker();
    blinker->disableBlinker();
    EXPECT_TRUE(label->activeSelf());
    world.StepSeconds(2.0f);
    EXPECT_TRUE(label->activeSelf());
}

// The first start hides the label and the second, at 0.2, toggles it back. The next toggle is due
// at 0.7 and the check comes at 0.75. A leftover first schedule would have toggled at 0.5 as well,
// leaving the label visible.
TEST_F(BlinkerTest, StartingTwiceKeepsOneRhythm) {
    blinker->activeBlinker();
    world.StepSeconds(0.2f);
    blinker->activeBlinker();  // visible again, and the half-second count starts over
    EXPECT_TRUE(label->activeSelf());
    world.StepSeconds(0.55f);
    EXPECT_FALSE(label->activeSelf()) << "one schedule toggled it; two would have cancelled out";
}

// The immediate toggle still happens, and just the repetition is refused, with a single error in
// the log.
TEST_F(BlinkerTest, APeriodThatIsNotPositiveIsRefused) {
    blinker->waktu = 0.0f;
    blinker->activeBlinker();
    EXPECT_FALSE(label->activeSelf());
    world.StepSeconds(1.0f);
    EXPECT_FALSE(label->activeSelf()) << "no repeated toggling";
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("waktu must be above 0 seconds"));
}

}  // namespace
}  // namespace trayek

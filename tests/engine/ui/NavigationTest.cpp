// The gamepad's way between controls: the first step lands on the first control in reading
// order, a step goes to the nearest control that way in the same lane before any other, and
// nothing is chosen where nothing lies that way or a control cannot be pressed.
#include "engine/ui/Button.h"
#include "engine/ui/UiNavigation.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using uitest::UiTest;

namespace {

class NavigationTest : public UiTest {
  protected:
    // A page like the pause panel's: a column of wide buttons, a narrow pair in a row between
    // them, and two buttons along the bottom, one under each half.
    void SetUp() override {
        UiTest::SetUp();
        root = &MakeCanvas()->gameObject();
        top = MakeBox<Button>("Atas", root, {640, 600}, {380, 56});
        minus = MakeBox<Button>("Kurang", root, {480, 535}, {60, 50});
        plus = MakeBox<Button>("Tambah", root, {800, 535}, {60, 50});
        wide = MakeBox<Button>("Lebar", root, {640, 470}, {460, 50});
        left = MakeBox<Button>("Kiri", root, {400, 300}, {300, 40});
        right = MakeBox<Button>("Kanan", root, {880, 300}, {300, 40});
        bottomLeft = MakeBox<Button>("BawahKiri", root, {500, 100}, {260, 56});
        world.StepFrames(1);
    }
    Selectable* Step(Selectable* from, Vec2 way) {
        return UiNavigation::Next(UiNavigation::Targets(*root), from, way);
    }

    GameObject* root = nullptr;
    Button *top, *minus, *plus, *wide, *left, *right, *bottomLeft;
};

TEST_F(NavigationTest, TheFirstStepLandsOnTheFirstControlInReadingOrder) {
    EXPECT_EQ(Step(nullptr, {0, -1}), top);
    top->interactable = false;
    EXPECT_EQ(Step(nullptr, {0, -1}), minus) << "the leftmost of the next row";
    EXPECT_EQ(Step(top, {0, -1}), minus) << "from a control that cannot be pressed: the first";
}

TEST_F(NavigationTest, AStepGoesToTheNearestControlThatWayInTheSameLaneFirst) {
    const Vec2 down{0, -1}, up{0, 1}, toLeft{-1, 0}, toRight{1, 0};
    // The narrow pair lies under the wide button's ends: in its lane, and nearer than the next.
    EXPECT_EQ(Step(top, down), minus);
    EXPECT_EQ(Step(minus, toRight), plus);
    EXPECT_EQ(Step(plus, toLeft), minus);
    EXPECT_EQ(Step(minus, down), wide);
    EXPECT_EQ(Step(wide, up), minus);
    EXPECT_EQ(Step(minus, up), top);
    // Beside, in the same row: the button along the bottom is nearer that way but not in the lane.
    EXPECT_EQ(Step(left, toRight), right);
    EXPECT_EQ(Step(left, down), bottomLeft);
    // Nothing in the lane under the right half: the nearest that way elsewhere.
    EXPECT_EQ(Step(right, down), bottomLeft);
    // Nothing that way at all.
    EXPECT_EQ(Step(top, up), nullptr);
    EXPECT_EQ(Step(bottomLeft, down), nullptr);
    EXPECT_EQ(Step(top, {0, 0}), nullptr);
}

TEST_F(NavigationTest, HiddenAndDisabledControlsAreNotStoppedAt) {
    wide->gameObject().SetActive(false);
    EXPECT_EQ(Step(minus, {0, -1}), left);
    left->interactable = false;
    EXPECT_EQ(Step(minus, {0, -1}), bottomLeft);
    EXPECT_EQ(UiNavigation::Targets(*root).size(), 5u);
}

}  // namespace

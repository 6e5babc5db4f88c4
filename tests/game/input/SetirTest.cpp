// The on-screen wheel driven by real pointer events through the UI event system: the direction
// angle and its sign, the ±500° limit, the dead zone, the spring back per frame, the rounding of
// the steer value, holding and releasing, and what it draws.
#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/UiImage.h"
#include "tests/game/input/InputTestWorld.h"

namespace trayek::testing {
namespace {

TEST(SetirValue, RoundsToThreeDecimalsWithHalvesToEven) {
    struct Case {
        float angle, input;
    };
    const Case cases[] = {
        {0.0f, 0.0f},      {90.0f, 0.18f}, {500.0f, 1.0f},
        {-500.0f, -1.0f},  {250.0f, 0.5f}, {0.25f, 0.0f},  // 0.5 thousandths rounds to the even 0
        {0.75f, 0.002f},                                   // 1.5 rounds to 2
        {1.25f, 0.002f},                                   // 2.5 rounds to 2
        {-0.75f, -0.002f}, {0.2f, 0.0f},   {0.3f, 0.001f},
    };
    for (const Case& c : cases) {
        Setir::wheelAngle = c.angle;
        EXPECT_FLOAT_EQ(Setir::GetInput(), c.input) << "angle " << c.angle;
    }
    Setir::wheelAngle = 0.0f;
}

TEST(SetirValue, GetAngleRoundsDown) {
    Setir wheel;
    const std::pair<float, int> cases[] = {
        {-0.5f, -1}, {0.0f, 0}, {7.9f, 7}, {-500.0f, -500}, {89.999f, 89}};
    for (auto [angle, whole] : cases) {
        Setir::wheelAngle = angle;
        EXPECT_EQ(wheel.GetAngle(), whole) << angle;
    }
    Setir::wheelAngle = 0.0f;
}

class SetirTest : public InputTest {
  protected:
    static constexpr eng::Vec2 kCenter{300.0f, 300.0f};

    void SetUp() override {
        InputTest::SetUp();
        image = AddBox<eng::UiImage>("Setir", AddCanvas(), kCenter, {240, 240});
        group = image->gameObject().AddComponent<eng::CanvasGroup>();
        image->gameObject().AddComponent<eng::PointerEventTrigger>();
        wheel = world.CreateWith<Setir>("KontrolSetir");
        wheel->setir = image;
        world.StepFrames(1);
        ASSERT_TRUE(wheel->started());
    }

    /// A point `radius` from the centre at `degrees` clockwise from straight up.
    static eng::Vec2 At(float degrees, float radius = 100.0f) {
        const float a = degrees * eng::math::kDeg2Rad;
        return kCenter + radius * eng::Vec2(std::sin(a), std::cos(a));
    }
    // Each changes the finger and runs one frame.
    void Down(eng::Vec2 p) {
        engine().input().TouchDown(0, p);
        world.StepFrames(1);
    }
    void MoveTo(eng::Vec2 p) {
        engine().input().TouchMove(0, p);
        world.StepFrames(1);
    }
    void Up() {
        engine().input().TouchUp(0);
        world.StepFrames(1);
    }
    float ShownZ() { return image->transform().eulerAngles().z; }

    eng::UiImage* image = nullptr;
    eng::CanvasGroup* group = nullptr;
    Setir* wheel = nullptr;
};

TEST_F(SetirTest, StartTakesTheWheelPartsAndShowsItIdle) {
    EXPECT_EQ(wheel->wheelRect, image->gameObject().GetComponent<eng::RectTransform>());
    EXPECT_EQ(wheel->canvasGroup, group);
    EXPECT_EQ(wheel->eventTrigger, image->gameObject().GetComponent<eng::PointerEventTrigger>());
    EXPECT_EQ(wheel->wheelCenter, kCenter);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FALSE(wheel->isPressed());
}

TEST_F(SetirTest, DirectionAngleIsMeasuredFromStraightUp) {
    EXPECT_FLOAT_EQ(wheel->DirectionAngle(At(0)), 0.0f);
    EXPECT_NEAR(wheel->DirectionAngle(At(90)), 90.0f, 1e-3f);
    EXPECT_NEAR(wheel->DirectionAngle(At(270)), 90.0f, 1e-3f);  // unsigned
    EXPECT_NEAR(wheel->DirectionAngle(At(180)), 180.0f, 1e-3f);
    EXPECT_NEAR(wheel->DirectionAngle(At(30, 3)), 30.0f, 1e-3f);
    EXPECT_EQ(wheel->DirectionAngle(kCenter), 0.0f);  // no direction at the centre itself
}

TEST_F(SetirTest, TurningClockwiseOnTheRightAddsTheAngle) {
    Down(At(0));
    EXPECT_TRUE(wheel->isPressed());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    MoveTo(At(45));
    MoveTo(At(90));
    EXPECT_NEAR(Setir::wheelAngle, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Setir::GetInput(), 0.18f);
    EXPECT_NEAR(ShownZ(), 270.0f, 1e-2f);  // drawn turned by -wheelAngle about z
    // Back counter-clockwise unwinds.
    MoveTo(At(60));
    EXPECT_NEAR(Setir::wheelAngle, 60.0f, 1e-3f);
}

TEST_F(SetirTest, TurningClockwiseOnTheLeftAddsTheAngleToo) {
    Down(At(270));  // straight left: direction 90
    MoveTo(At(315));
    MoveTo(At(0));  // straight above: direction 0, level with the centre in x
    EXPECT_NEAR(Setir::wheelAngle, 90.0f, 1e-3f);
    MoveTo(At(300));  // counter-clockwise on the left
    EXPECT_NEAR(Setir::wheelAngle, 30.0f, 1e-3f);
}

TEST_F(SetirTest, WindingStopsAtTheLimitAndUnwindsAtOnce) {
    Down(At(15));
    float previous = Setir::wheelAngle;
    for (float a = 45.0f; Setir::wheelAngle < 500.0f && a < 15.0f + 360.0f * 4; a += 30.0f) {
        MoveTo(At(a));
        EXPECT_GE(Setir::wheelAngle, previous - 1e-3f) << "at " << a;  // clockwise never takes away
        previous = Setir::wheelAngle;
    }
    EXPECT_EQ(Setir::wheelAngle, 500.0f);
    EXPECT_EQ(Setir::GetInput(), 1.0f);
    EXPECT_EQ(wheel->GetAngle(), 500);
    // Further clockwise: nothing; the finger's new direction is still taken.
    const float at =
        std::fmod(std::atan2(wheel->touchPos.x - kCenter.x, wheel->touchPos.y - kCenter.y) *
                          eng::math::kRad2Deg +
                      360.0f,
                  360.0f);
    MoveTo(At(at + 30.0f));
    EXPECT_EQ(Setir::wheelAngle, 500.0f);
    // Back counter-clockwise: the first step counts.
    MoveTo(At(at));
    EXPECT_NEAR(Setir::wheelAngle, 470.0f, 1e-2f);
}

TEST_F(SetirTest, ReleasedItSpringsBackTenDegreesAFrame) {
    Setir::maxAngle = 500.0f;
    Down(At(0));
    MoveTo(At(60));
    Setir::wheelAngle = 500.0f;
    world.StepFrames(1);
    EXPECT_EQ(Setir::wheelAngle, 500.0f);  // held: no spring
    Up();                                  // the end of the drag
    EXPECT_FALSE(wheel->isPressed());
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(Setir::wheelAngle, 490.0f);
    world.StepFrames(1);
    EXPECT_EQ(Setir::wheelAngle, 480.0f);
    world.StepFrames(47);
    EXPECT_EQ(Setir::wheelAngle, 10.0f);
    world.StepFrames(1);
    EXPECT_EQ(Setir::wheelAngle, 0.0f);  // 50 frames from 500
    EXPECT_NEAR(ShownZ(), 0.0f, 1e-3f);

    Setir::wheelAngle = 7.0f;  // under one frame's spring
    world.StepFrames(1);
    EXPECT_EQ(Setir::wheelAngle, 0.0f);
    Setir::wheelAngle = -25.0f;
    world.StepFrames(2);
    EXPECT_EQ(Setir::wheelAngle, -5.0f);
    world.StepFrames(1);
    EXPECT_EQ(Setir::wheelAngle, 0.0f);
}

TEST_F(SetirTest, FingerMovementInsideTheDeadZoneIsNotAddedUp) {
    Down(At(0));
    MoveTo(At(90, 4.0f));  // 4 units right of the centre: inside the dead zone
    MoveTo(At(180, 3.0f));
    MoveTo(At(90, 4.5f));
    EXPECT_EQ(Setir::wheelAngle, 0.0f);
    // Out again from the last direction inside (90): going out level adds nothing.
    MoveTo(At(90));
    EXPECT_NEAR(Setir::wheelAngle, 0.0f, 1e-3f);
    MoveTo(At(120));
    EXPECT_NEAR(Setir::wheelAngle, 30.0f, 1e-3f);
}

TEST_F(SetirTest, ATapWithoutADragKeepsTheWheelHeld) {
    Setir::wheelAngle = 40.0f;
    Down(At(0));
    Up();  // no drag began: no end of drag
    EXPECT_TRUE(wheel->isPressed());
    world.StepFrames(10);
    EXPECT_EQ(Setir::wheelAngle, 40.0f);  // no spring back while held
    // A later tap on the other side takes the new finger position but does not turn the wheel.
    Down(At(200));
    Up();
    EXPECT_EQ(Setir::wheelAngle, 40.0f);
    // Only a drag that ends lets go.
    Down(At(90));
    MoveTo(At(100));
    EXPECT_NEAR(Setir::wheelAngle, 50.0f, 1e-3f);
    Up();
    EXPECT_FALSE(wheel->isPressed());
    EXPECT_NEAR(Setir::wheelAngle, 40.0f, 1e-3f);
}

TEST_F(SetirTest, ANonInteractableWheelHeldStaysAsItIs) {
    wheel->Interactable = false;
    Setir::wheelAngle = 30.0f;
    Down(At(0));
    MoveTo(At(90));
    EXPECT_EQ(Setir::wheelAngle, 30.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);  // not shown as held either
    EXPECT_NEAR(ShownZ(), 330.0f, 1e-2f);
    Up();
    EXPECT_EQ(Setir::wheelAngle, 20.0f);  // released, it springs back as usual
}

TEST_F(SetirTest, TheAngleIsSharedAndOutlivesTheWheel) {
    Down(At(0));
    MoveTo(At(90));
    eng::Destroy(&wheel->gameObject());
    world.StepFrames(3);
    EXPECT_NEAR(Setir::wheelAngle, 90.0f, 1e-3f);  // nobody springs it back
    // The next scene's wheel returns it to centre from there; the old listeners are gone.
    MoveTo(At(120));
    auto* next = world.CreateWith<Setir>("KontrolSetir");
    next->setir = image;
    Up();
    EXPECT_NEAR(Setir::wheelAngle, 80.0f, 1e-3f);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(SetirTest, AWheelImageWithoutItsPartsIsAnErrorAndDoesNotSteer) {
    wheel->SetEnabled(false);  // only the broken wheels run: a working one would spring back
    auto* bare = AddBox<eng::UiImage>("SetirPolos", &image->transform().parent()->gameObject(),
                                      {900, 300}, {200, 200});
    auto* other = world.CreateWith<Setir>("KontrolSetir2");
    other->setir = bare;
    auto* none = world.CreateWith<Setir>("KontrolSetir3");
    Setir::wheelAngle = 30.0f;
    world.StepFrames(3);
    EXPECT_TRUE(world.Logged("Setir on \"KontrolSetir2\": the wheel image \"SetirPolos\" needs"));
    EXPECT_TRUE(world.Logged("Setir on \"KontrolSetir3\": no wheel image set"));
    EXPECT_EQ(world.ErrorCount(), 2);
    // Neither springs the shared angle back nor draws it.
    EXPECT_FLOAT_EQ(Setir::wheelAngle, 30.0f);
    EXPECT_EQ(bare->transform().eulerAngles().z, 0.0f);
    // A finger on the bare image holds neither wheel and turns nothing.
    engine().input().TouchDown(0, {900, 300});
    world.StepFrames(1);
    engine().input().TouchMove(0, {990, 300});
    world.StepFrames(1);
    EXPECT_FALSE(other->isPressed());
    EXPECT_FALSE(none->isPressed());
    EXPECT_FLOAT_EQ(Setir::wheelAngle, 30.0f);
    engine().input().TouchUp(0);
    world.StepFrames(1);
    Setir::wheelAngle = 0.0f;
}

}  // namespace
}  // namespace trayek::testing

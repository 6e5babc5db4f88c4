// The glance-aside turns: 5-degree steps once a frame, the first at once; turning back stops at
// a local yaw that truncates to 0 (or after ten steps); two turns at once both step, and the
// flag drops when the first of them ends.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "game/camera/CameraRotate.h"
#include "tests/game/camera/CameraFixture.h"

namespace trayek::testing {
namespace {

class RotateTest : public CameraTest {
  protected:
    RotateTest() {
        // Under a turned parent: the steps are about the object's own vertical axis.
        eng::GameObject* cabin = world.Create("Kabin");
        cabin->transform().SetRotation(eng::math::Euler(0.0f, 90.0f, 0.0f));
        eng::GameObject* head = world.Create("KameraKepala");
        head->transform().SetParent(&cabin->transform(), false);
        rotate = head->AddComponent<CameraRotate>();
        Frame();
    }
    float LocalYaw() { return rotate->transform().localEulerAngles().y; }
    /// Frames until the flag drops (at most `limit`).
    int FramesUntilStill(int limit = 30) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (!rotate->isRotating) return i;
        }
        return -1;
    }
    CameraRotate* rotate = nullptr;
};

TEST_F(RotateTest, TurningOutAndBackTakesTenStepsEachWay) {
    struct Case {
        const char* out;
        const char* back;
        float sign;
    };
    for (const Case c : {Case{"KeKanan", "NoKanan", 1.0f}, Case{"KeKiri", "NoKiri", -1.0f}}) {
        SCOPED_TRACE(c.out);
        ASSERT_TRUE(eng::TypeRegistry::Call(*rotate, c.out));
        EXPECT_TRUE(rotate->isRotating);
        EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 5.0f * c.sign, 1e-3f)
            << "the first step at once";
        for (int step = 2; step <= 10; ++step) {
            Frame();
            EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 5.0f * c.sign * step, 1e-3f);
            EXPECT_TRUE(rotate->isRotating);
        }
        Frame();
        EXPECT_FALSE(rotate->isRotating);
        EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 50.0f * c.sign, 1e-3f);
        EXPECT_NEAR(eng::math::DeltaAngle(90.0f, rotate->transform().eulerAngles().y),
                    50.0f * c.sign, 1e-3f);

        ASSERT_TRUE(eng::TypeRegistry::Call(*rotate, c.back));
        EXPECT_EQ(FramesUntilStill(), 10);
        EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 0.0f, 1e-3f);
    }
}

TEST_F(RotateTest, TurningBackFromStraightAheadStopsAtOnce) {
    rotate->NoKanan();
    EXPECT_FALSE(rotate->isRotating);
    rotate->NoKiri();
    EXPECT_FALSE(rotate->isRotating);
    EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 0.0f, 1e-4f);
    // Truncation: 0.9 degrees counts as straight ahead.
    rotate->transform().SetLocalEulerAngles(eng::Vec3(0.0f, 0.9f, 0.0f));
    rotate->NoKanan();
    EXPECT_FALSE(rotate->isRotating);
    EXPECT_NEAR(LocalYaw(), 0.9f, 1e-4f);
    // Part way out, it turns back until the truncated yaw reads 0: three steps from 15.
    rotate->transform().SetLocalEulerAngles(eng::Vec3(0.0f, 15.0f, 0.0f));
    rotate->NoKanan();
    EXPECT_TRUE(rotate->isRotating);
    const int frames = FramesUntilStill();
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
    EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 0.0f, 1e-3f);
    // The wrong way back from the right runs its ten steps and stops.
    rotate->transform().SetLocalEulerAngles(eng::Vec3(0.0f, 15.0f, 0.0f));
    rotate->NoKiri();
    EXPECT_EQ(FramesUntilStill(), 10);
    EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 65.0f, 1e-3f);
}

TEST_F(RotateTest, TwoTurnsAtOnceBothStepAndTheFlagDropsWithTheFirstToEnd) {
    rotate->KeKanan();
    Frames(3);         // 20 degrees out
    rotate->KeKiri();  // its first step at once
    EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 15.0f, 1e-3f);
    for (int i = 0; i < 6; ++i) {
        Frame();  // +5 and -5
        EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 15.0f, 1e-3f);
    }
    Frame();  // the right turn ends; the left one steps
    EXPECT_FALSE(rotate->isRotating);
    EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 10.0f, 1e-3f);
    Frame();
    EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 5.0f, 1e-3f) << "the left turn still runs";
    EXPECT_FALSE(rotate->isRotating);
    Frames(2);  // its tenth step, then its end
    EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 0.0f, 1e-3f);
    Frames(3);
    EXPECT_NEAR(eng::math::DeltaAngle(0.0f, LocalYaw()), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace trayek::testing

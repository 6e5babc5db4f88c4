// The math conventions: Approximately, rounding, Euler angles, look rotation and angles.
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace eng;
using namespace eng::math;

// Pins down the numeric conventions of the math helpers: tolerances, rounding, angle ranges and
// the order and sign of rotations. Rotations are mostly judged by where they send a basis vector
// or by the angle between two of them, because different Euler triples can describe the same
// rotation.
TEST(Math, ApproximatelyUsesARelativeToleranceAndATinyAbsoluteOne) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    // Next to zero the relative part is far too small to matter, so this keeps the absolute
    // tolerance below 1e-30.
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
}

TEST(Math, RoundingHalvesGoToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // Case is spelled out for the first element because the loop deduces the list's type from it.
    for (Case c :
         {Case{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {3.49f, 3}, {3.51f, 4}})
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

TEST(Math, EulerAnglesRoundTripAndReadBackIn0To360) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 180, 5), Vec3(45, 270, 300), Vec3(0, 359.5f, 0)}) {
        Vec3 back = ToEuler(Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_LT(Angle(Euler(back), Euler(e)), 1e-2f) << e.x << "," << e.y << "," << e.z;
    }
    Vec3 neg = ToEuler(Euler(-10, -20, 0));
    EXPECT_NEAR(neg.x, 350.0f, 1e-3f);
    EXPECT_NEAR(neg.y, 340.0f, 1e-3f);
}

TEST(Math, EulerAppliesZThenXThenY) {
    Quat q = Euler(90, 90, 0);
    // x first turns forward to down; y then has no effect on down.
    EXPECT_LT(glm::distance(q * kForward, kDown), 1e-5f);
    Quat yaw = Euler(0, 90, 0);
    EXPECT_LT(glm::distance(yaw * kForward, kRight), 1e-5f);  // yaw grows toward +x
    Quat zx = Euler(0, 0, 90);
    EXPECT_LT(glm::distance(zx * kRight, kUp), 1e-5f);
}

TEST(Math, LookRotationAnglesAndSignedAngles) {
    EXPECT_LT(glm::distance(LookRotation(kRight) * kForward, kRight), 1e-5f);
    EXPECT_NEAR(ToEuler(LookRotation(kRight)).y, 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(kForward, kRight), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(kForward, kLeft, kUp), -90.0f, 1e-4f);
    // The short way across 0 is +20, not -340.
    EXPECT_NEAR(DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0.0f);
    // The third argument limits the step, so the value stops at 3 on its way to 10.
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
}

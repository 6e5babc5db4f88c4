// The showroom camera: its start from the camera's own angles, the one-finger orbit, the pitch
// kept in [0, 50], the pinch that aims at the nearest zoom limit with the eased distance behind
// it, touches over on-screen controls ignored, and the steady speed of the automatic circling.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraMenu.h"
#include "tests/game/camera/CameraFixture.h"

namespace trayek::testing {
namespace {

class MenuCameraTest : public CameraTest {
  protected:
    MenuCameraTest() {
        spot = world.Create("Showroom");
        spot->transform().SetPosition(eng::Vec3(2.0f, 0.5f, -3.0f));
        eng::GameObject* o = world.Create("MenuCamera");
        o->AddComponent<eng::Camera>();
        o->transform().SetRotation(eng::math::Euler(20.0f, 30.0f, 0.0f));
        body = o->AddComponent<eng::Rigidbody>();
        body->isKinematic = true;
        menu = o->AddComponent<CameraMenu>();
        menu->target = &spot->transform();
    }
    eng::Transform& Cam() { return menu->transform(); }
    float k() {
        return std::clamp(world.engine().config().headlessFrameTime * menu->smoothTime, 0.0f, 1.0f);
    }
    /// The pose the orbit puts the camera in for its current angles and eased distance.
    void ExpectOrbitPose() {
        const eng::Quat r = eng::math::Euler(menu->rotationXAxis, menu->rotationYAxis, 0.0f);
        const eng::Vec3 want = spot->transform().position() +
                               eng::math::Rotate(r, eng::Vec3(0, 0, -menu->easedDistance()));
        EXPECT_NEAR(glm::length(Cam().position() - want), 0.0f, 1e-4f);
        EXPECT_TRUE(SameRotation(Cam().rotation(), r));
    }

    eng::GameObject* spot = nullptr;
    eng::Rigidbody* body = nullptr;
    CameraMenu* menu = nullptr;
};

TEST_F(MenuCameraTest, StartsFromItsOwnAnglesAtItsDistanceAndFreezesItsBodysRotation) {
    Frame();
    EXPECT_NEAR(menu->rotationYAxis, 30.0f, 1e-3f);
    EXPECT_NEAR(menu->rotationXAxis, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(menu->easedDistance(), 5.0f);
    EXPECT_EQ(body->constraints & eng::RigidbodyConstraints::FreezeRotation,
              eng::RigidbodyConstraints::FreezeRotation);
    ExpectOrbitPose();
    EXPECT_NEAR(glm::length(Cam().position() - spot->transform().position()), 5.0f, 1e-4f);
    EXPECT_FALSE(menu->uiBlocking);
}

TEST_F(MenuCameraTest, ADragAddsToTheSpeedsScaledByTheFramesShareOfTheTouchTime) {
    Frame([](eng::InputState& in) { in.TouchDown(0, eng::Vec2(640, 360)); });
    const float yaw0 = menu->rotationYAxis, pitch0 = menu->rotationXAxis;
    Frame([](eng::InputState& in) { in.TouchMove(0, eng::Vec2(700, 340)); });
    // The finger last changed one frame ago: td = dt.
    const float dt = world.engine().config().headlessFrameTime;
    const float gain = dt / (dt + 0.001f) * 0.05f;
    const float vx = 60.0f * gain, vy = -20.0f * gain;
    EXPECT_NEAR(menu->rotationYAxis, yaw0 + vx, 1e-4f);
    EXPECT_NEAR(menu->rotationXAxis, pitch0 - vy, 1e-4f);
    EXPECT_NEAR(menu->velocityX, vx * (1.0f - k()), 1e-5f) << "damped after the move";
    EXPECT_NEAR(menu->velocityY, vy * (1.0f - k()), 1e-5f);
    ExpectOrbitPose();

    // Let go: the speeds die away and the orbit stops.
    Frame([](eng::InputState& in) { in.TouchUp(0); });
    Frames(600);
    EXPECT_LT(std::abs(menu->velocityX), 1e-5f);
    const float settled = menu->rotationYAxis;
    Frames(10);
    EXPECT_NEAR(menu->rotationYAxis, settled, 1e-4f);

    // ResetValues re-anchors on the camera's own orientation.
    Cam().SetRotation(eng::math::Euler(10.0f, 200.0f, 0.0f));
    menu->velocityX = 3.0f;
    EXPECT_TRUE(eng::TypeRegistry::Call(*menu, "ResetValues"));
    EXPECT_NEAR(menu->rotationYAxis, 200.0f, 1e-3f);
    EXPECT_NEAR(menu->rotationXAxis, 10.0f, 1e-3f);
    EXPECT_EQ(menu->velocityX, 0.0f);
    EXPECT_EQ(menu->velocityY, 0.0f);
}

TEST_F(MenuCameraTest, ThePitchNeverLeavesZeroToFifty) {
    Frame([](eng::InputState& in) { in.TouchDown(0, eng::Vec2(640, 100)); });
    float lowest = 90.0f, highest = -90.0f;
    // The finger sweeps up the screen and back down, far past both limits.
    for (int i = 1; i <= 80; ++i) {
        const float y = 100.0f + 15.0f * static_cast<float>(i <= 40 ? i : 80 - i);
        Frame([y](eng::InputState& in) { in.TouchMove(0, eng::Vec2(640, y)); });
        lowest = std::min(lowest, menu->rotationXAxis);
        highest = std::max(highest, menu->rotationXAxis);
        ASSERT_GE(menu->rotationXAxis, 0.0f) << "frame " << i;
        ASSERT_LE(menu->rotationXAxis, 50.0f) << "frame " << i;
        ExpectOrbitPose();
    }
    EXPECT_EQ(lowest, 0.0f) << "the upward sweep lowers the camera to the floor";
    EXPECT_EQ(highest, 50.0f) << "the downward sweep lifts it to the top";
}

TEST_F(MenuCameraTest, APinchAimsAtTheNearestLimitAndTheEasedDistanceFollows) {
    Frame([](eng::InputState& in) {
        in.TouchDown(0, eng::Vec2(600, 360));
        in.TouchDown(1, eng::Vec2(680, 360));
    });
    float distance = menu->distance, eased = menu->easedDistance();
    // Spreading by a pixel a frame zooms in toward distanceMin.
    for (int i = 1; i <= 30; ++i) {
        const float half = 40.0f + 0.5f * static_cast<float>(i);
        Frame([half](eng::InputState& in) {
            in.TouchMove(0, eng::Vec2(640 - half, 360));
            in.TouchMove(1, eng::Vec2(640 + half, 360));
        });
        distance += (menu->distanceMin - distance) * k();
        eased += (distance - eased) * k();
        ASSERT_NEAR(menu->distance, distance, 1e-4f) << "frame " << i;
        ASSERT_NEAR(menu->easedDistance(), eased, 1e-4f) << "frame " << i;
    }
    EXPECT_LT(menu->distance, 5.0f);
    EXPECT_GT(menu->easedDistance(), menu->distance) << "the used distance trails the wanted one";
    // Fingers held still: no zoom.
    const float held = menu->distance;
    Frames(5);
    EXPECT_FLOAT_EQ(menu->distance, held);
    // Closing them zooms out toward distanceMax; it never passes it.
    for (int i = 1; i <= 400; ++i) {
        const float half = 60.0f - 0.1f * static_cast<float>(i);
        Frame([half](eng::InputState& in) {
            in.TouchMove(0, eng::Vec2(640 - half, 360));
            in.TouchMove(1, eng::Vec2(640 + half, 360));
        });
        ASSERT_LE(menu->distance, menu->distanceMax);
    }
    EXPECT_NEAR(menu->distance, menu->distanceMax, 1e-3f);
    EXPECT_NEAR(glm::length(Cam().position() - spot->transform().position()), menu->easedDistance(),
                1e-4f);
}

TEST_F(MenuCameraTest, TouchesOverAnOnScreenControlNeitherOrbitNorZoom) {
    MakeButton(eng::Vec2(200, 200), eng::Vec2(200, 200));
    Frame([](eng::InputState& in) { in.TouchDown(0, eng::Vec2(180, 190)); });
    EXPECT_TRUE(menu->uiBlocking);
    const float yaw = menu->rotationYAxis, pitch = menu->rotationXAxis;
    for (int i = 1; i <= 10; ++i)  // the finger rubs the button
        Frame([i](eng::InputState& in) {
            in.TouchMove(0, eng::Vec2(180.0f + 6.0f * (i % 2 ? 1 : -1), 190));
        });
    EXPECT_TRUE(menu->uiBlocking);
    EXPECT_FLOAT_EQ(menu->rotationYAxis, yaw);
    EXPECT_FLOAT_EQ(menu->rotationXAxis, pitch);

    // A second finger on open ground makes a pinch; one finger on the button blocks it.
    Frame([](eng::InputState& in) { in.TouchDown(1, eng::Vec2(800, 400)); });
    for (int i = 1; i <= 10; ++i)
        Frame([i](eng::InputState& in) { in.TouchMove(1, eng::Vec2(800.0f + 20.0f * i, 400)); });
    EXPECT_FLOAT_EQ(menu->distance, 5.0f);

    // Off the button the same moves orbit.
    Frame([](eng::InputState& in) {
        in.TouchUp(0);
        in.TouchUp(1);
    });
    Frame([](eng::InputState& in) { in.TouchDown(2, eng::Vec2(800, 400)); });
    EXPECT_FALSE(menu->uiBlocking);
    Frame([](eng::InputState& in) { in.TouchMove(2, eng::Vec2(860, 400)); });
    EXPECT_GT(menu->rotationYAxis, yaw + 0.5f);
}

TEST_F(MenuCameraTest, AutoRotateSettlesOnASteadySpeedBelowTheOrbitingSpeed) {
    menu->AutoRotate = true;
    Frames(900);
    const float s = menu->orbitingSpeed;
    // Pulled toward s and then damped each frame: v = (v + (s - v) k)(1 - k) has its fixed point
    // at s (1 - k) / (2 - k).
    EXPECT_NEAR(menu->velocityX, s * (1.0f - k()) / (2.0f - k()), 1e-5f);
    const float yaw = menu->rotationYAxis;
    Frames(60);
    EXPECT_NEAR(menu->rotationYAxis - yaw, 60.0f * menu->velocityX, 1e-3f)
        << "circling at that speed";
    ExpectOrbitPose();
}

TEST_F(MenuCameraTest, WithoutATargetItStaysPut) {
    menu->target = nullptr;
    Cam().SetPosition(eng::Vec3(9.0f, 9.0f, 9.0f));
    Frames(3);
    EXPECT_EQ(Cam().position(), eng::Vec3(9.0f, 9.0f, 9.0f));
}

}  // namespace
}  // namespace trayek::testing

// The follow view: its yaw toward the smoothed direction of travel or the heading, kept while
// the bus stands, the shortest turn across north, the per-frame height blend, its placement
// behind the bus and its aim, and a real bus driving away under it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "tests/game/camera/CameraFixture.h"

namespace trayek::testing {
namespace {

class FollowTest : public CameraTest {
  protected:
    /// The rig in the follow view of a target moved along `path` (no VehicleView: the default
    /// distance 10 and height 5 apply).
    void Build(const std::function<void(eng::Transform&, float)>& path, float rigYaw = 0.0f) {
        rig = MakeRig();
        rig->transform().SetRotation(eng::math::Euler(0.0f, rigYaw, 0.0f));
        controller = rig->AddComponent<CameraController>();
        target = MakeMovingTarget(path);
        controller->player = &target->transform();
    }
    CameraSmoothFollow& follow() { return controller->follow; }
    float RigYaw() { return rig->transform().eulerAngles().y; }
    float FlatDistance() {
        eng::Vec3 d = rig->transform().position() - target->transform().position();
        d.y = 0.0f;
        return glm::length(d);
    }

    eng::GameObject* rig = nullptr;
    eng::GameObject* target = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(FollowTest, StandingStillKeepsTheLastTravelDirectionAndTheYawSettlesOnIt) {
    // Sliding toward +x for two seconds while heading +z, then standing.
    Build([](eng::Transform& t, float time) {
        t.SetPositionAndRotation(eng::Vec3(5.0f * std::min(time, 2.0f), 0.0f, 0.0f),
                                 eng::math::kIdentity);
    });
    world.StepSeconds(2.0f);
    const float kept = follow().targetAngle();
    EXPECT_NEAR(kept, 90.0f, 0.1f) << "the smoothed travel direction, not the heading";
    Frames(300);
    EXPECT_FLOAT_EQ(follow().targetAngle(), kept) << "a standing bus gives no direction";
    EXPECT_NEAR(RigYaw(), kept, 0.01f);
    EXPECT_NEAR(FlatDistance(), 10.0f, 1e-3f);
}

TEST_F(FollowTest, FollowVelocityDecidesWhetherAReversingBusTurnsTheCameraAround) {
    struct Case {
        bool followVelocity;
        float settledYaw;
    };
    for (const Case c : {Case{false, 0.0f}, Case{true, 180.0f}}) {
        SCOPED_TRACE(c.followVelocity ? "following the travel direction" : "following the heading");
        // Heading +z and reversing at 5 m/s.
        Build([](eng::Transform& t, float time) {
            t.SetPositionAndRotation(eng::Vec3(0.0f, 0.0f, -5.0f * time), eng::math::kIdentity);
        });
        follow().followVelocity = c.followVelocity;
        world.StepSeconds(5.0f);
        EXPECT_NEAR(eng::math::DeltaAngle(RigYaw(), c.settledYaw), 0.0f, 0.05f);
        EXPECT_NEAR(FlatDistance(), 10.0f, 1e-3f);
        eng::Destroy(rig);
        eng::Destroy(target);
        Frames(1);
    }
}

TEST_F(FollowTest, TheYawTakesTheShortestTurnAtTheRotationDampingRate) {
    struct Case {
        float rigYaw, heading;
    };
    // A turn of exactly 180 degrees may go either way (the readback of a half turn is not exact).
    const Case cases[] = {{350.0f, 10.0f}, {10.0f, 350.0f}, {0.0f, 179.5f},
                          {0.0f, 180.5f},  {90.0f, 260.0f}, {200.0f, 200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "rig at " << c.rigYaw << ", bus heading " << c.heading);
        const float heading = c.heading;
        Build(
            [heading](eng::Transform& t, float) {
                t.SetPositionAndRotation(eng::Vec3(0.0f), eng::math::Euler(0.0f, heading, 0.0f));
            },
            c.rigYaw);
        follow().followVelocity = false;
        Frame();
        // The turn wrapped into [0, 360) and then taken the short way when over 180.
        float turn = std::fmod(c.heading - c.rigYaw + 720.0f, 360.0f);
        if (turn > 180.0f) turn -= 360.0f;
        const float dt = world.engine().time().deltaTime;
        const float expected = c.rigYaw + turn * std::min(1.0f, follow().rotationDamping * dt);
        EXPECT_NEAR(eng::math::DeltaAngle(RigYaw(), expected), 0.0f, 1e-3f);
        EXPECT_NEAR(eng::math::DeltaAngle(YawOf(rig->transform().forward()), expected), 0.0f,
                    1e-3f);
        eng::Destroy(rig);
        eng::Destroy(target);
        Frames(1);
    }
}

TEST_F(FollowTest, TheHeightBlendIsPerFrameWhateverTheFrameTime) {
    // The bus climbs 4 m at once half a second in.
    Build([](eng::Transform& t, float time) {
        t.SetPositionAndRotation(eng::Vec3(0.0f, time >= 0.5f ? 4.0f : 0.0f, 0.0f),
                                 eng::math::kIdentity);
    });
    Frames(3);
    EXPECT_NEAR(rig->transform().position().y, 5.0f, 1e-4f)
        << "the default factor 2 follows at once";
    world.StepSeconds(0.5f);
    EXPECT_NEAR(rig->transform().position().y, 9.0f, 1e-4f);

    for (const float frameTime : {1.0f / 60.0f, 1.0f / 20.0f}) {
        SCOPED_TRACE(::testing::Message() << "frames of " << frameTime << " s");
        follow().heightDamping = 0.25f;
        // Down to the ground again, then climbing: each frame covers a quarter of what is left.
        float expected = rig->transform().position().y;
        target->GetComponent<PathMover>()->path = [](eng::Transform& t, float) {
            t.SetPositionAndRotation(eng::Vec3(0.0f), eng::math::kIdentity);
        };
        for (int i = 0; i < 6; ++i) {
            world.engine().Frame(frameTime);
            expected += (5.0f - expected) * 0.25f;
            EXPECT_NEAR(rig->transform().position().y, expected, 1e-4f) << "frame " << i;
        }
        follow().heightDamping = 2.0f;
        Frame();
        target->GetComponent<PathMover>()->path = [](eng::Transform& t, float) {
            t.SetPositionAndRotation(eng::Vec3(0.0f, 4.0f, 0.0f), eng::math::kIdentity);
        };
        Frame();
    }
}

TEST_F(FollowTest, TheRigSitsBehindAndAboveTheBusLookingAtAPointAboveIt) {
    const eng::Vec3 at(3.0f, 1.0f, 4.0f);
    Build([at](eng::Transform& t, float) {
        t.SetPositionAndRotation(at, eng::math::Euler(0.0f, 30.0f, 0.0f));
    });
    follow().followVelocity = false;
    follow().distance = 8.0f;
    follow().height = 3.0f;
    follow().viewHeightRatio = 0.6f;
    world.StepSeconds(6.0f);
    const eng::Vec3 behind =
        at - eng::math::Rotate(eng::math::Euler(0.0f, 30.0f, 0.0f), eng::math::kForward) * 8.0f;
    const eng::Vec3 rigAt = rig->transform().position();
    EXPECT_NEAR(rigAt.x, behind.x, 1e-3f);
    EXPECT_NEAR(rigAt.z, behind.z, 1e-3f);
    EXPECT_NEAR(rigAt.y, at.y + 3.0f, 1e-4f);
    const eng::Vec3 lookPoint = at + eng::Vec3(0.0f, 3.0f * 0.6f, 0.0f);
    EXPECT_LT(eng::math::Angle(rig->transform().forward(), lookPoint - rigAt), 0.01f);
}

TEST_F(FollowTest, ARealBusDrivingOffIsTrailedAtItsViewDistanceAndHeight) {
    rig = MakeRig();
    controller = rig->AddComponent<CameraController>();
    CameraBus bus = MakeBus(eng::Vec3(0.0f), 0.0f, 12.0f, 4.0f);
    auto* physicsBus = bus.root->GetComponent<pkg::VehiclePhysics>();
    world.StepSeconds(0.5f);
    physicsBus->SetInputs(0.0f, 1.0f, 0.0f, 0.0f);
    world.StepSeconds(4.0f);
    const eng::Transform& busAt = bus.root->transform();
    ASSERT_GT(physicsBus->speed(), 3.0f) << "the bus drives off";
    eng::Vec3 d = rig->transform().position() - busAt.position();
    EXPECT_NEAR(d.y, 4.0f, 1e-3f);
    d.y = 0.0f;
    EXPECT_NEAR(glm::length(d), 12.0f, 1e-3f);
    EXPECT_NEAR(eng::math::DeltaAngle(YawOf(-d), busAt.eulerAngles().y), 0.0f, 1.0f)
        << "behind the bus, along its way";
    EXPECT_FLOAT_EQ(lens()->fieldOfView, 40.0f);
}

}  // namespace
}  // namespace trayek::testing

// The minimap camera: 5 m east of and 30 m above the bus whatever its heading, looking 55 degrees
// down along the bus's yaw; it follows each frame and stays put once the bus is gone.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "game/camera/CameraMinimap.h"
#include "tests/game/camera/CameraFixture.h"

namespace trayek::testing {
namespace {

class MinimapTest : public CameraTest {
  protected:
    // The camera looks for its bus once, at start, so a test that wants it followed has to create
    // and tag the bus before the first Frame after this call.
    CameraMinimap* MakeMinimap() {
        eng::GameObject* o = world.Create("CameraMinimap");
        o->AddComponent<eng::Camera>();
        return o->AddComponent<CameraMinimap>();
    }
};

TEST_F(MinimapTest, ABusHeadingSouthHasTheCameraEastOfAndAboveItLookingSouthAndDown) {
    CameraBus bus = MakeBus(eng::Vec3(100.0f, 0.0f, 50.0f), 180.0f);
    CameraMinimap* minimap = MakeMinimap();
    Frame();
    ASSERT_EQ(minimap->player(), bus.root);
    const eng::Transform& cam = minimap->transform();
    // Read back from the root because MakeBus lifts it a little above the position it is given.
    const eng::Vec3 busAt = bus.root->transform().position();
    EXPECT_NEAR(glm::length(cam.position() - (busAt + eng::Vec3(5.0f, 30.0f, 0.0f))), 0.0f, 1e-4f);
    const float down = 55.0f * eng::math::kDeg2Rad;
    // Yaw 180 turns +z into -z, and the 55 degree pitch splits the unit vector into about 0.819
    // down and 0.574 south.
    const eng::Vec3 south(0.0f, -std::sin(down), -std::cos(down));
    EXPECT_LT(eng::math::Angle(cam.forward(), south), 0.05f);
    // The forward check can't see a roll about the view axis; upright, up.y is cos 55, about
    // 0.574, and upside down it would be negative.
    EXPECT_GT(cam.up().y, 0.0f) << "upright, not rolled over";
}

TEST_F(MinimapTest, ItFollowsTheBusEveryFrameWithTheOffsetAlongTheWorldAxes) {
    // A bare tagged object stands in for the chassis, so its position is exactly the one set
    // below.
    eng::GameObject* bus = world.Create("Bus");
    bus->SetTag("Player");
    CameraMinimap* minimap = MakeMinimap();
    struct Pose {
        eng::Vec3 at;
        float yaw;
    };
    // The last two poses share a position and differ only in heading, which shows that the offset
    // doesn't turn with the bus.
    const Pose poses[] = {{{0.0f, 0.0f, 0.0f}, 0.0f},
                          {{-40.0f, 3.0f, 12.0f}, 90.0f},
                          {{7.0f, -1.0f, -300.0f}, 301.5f},
                          {{7.0f, -1.0f, -300.0f}, -45.0f}};
    for (const Pose& p : poses) {
        bus->transform().SetPositionAndRotation(p.at, eng::math::Euler(0.0f, p.yaw, 0.0f));
        // One frame is enough for the full jump between poses, so these checks also rule out any
        // easing or lag.
        Frame();
        const eng::Transform& cam = minimap->transform();
        EXPECT_NEAR(glm::length(cam.position() - (p.at + eng::Vec3(5.0f, 30.0f, 0.0f))), 0.0f,
                    1e-4f);
        EXPECT_TRUE(SameRotation(cam.rotation(), eng::math::Euler(55.0f, p.yaw, 0.0f)))
            << "bus yaw " << p.yaw;
        // Compared as a wrapped difference, since a yaw of -45 may be read back as 315.
        EXPECT_NEAR(eng::math::DeltaAngle(cam.eulerAngles().y, p.yaw), 0.0f, 1e-3f);
    }

    // The bus leaves the scene: the camera stays where it was.
    const eng::Vec3 last = minimap->transform().position();
    eng::Destroy(bus);
    Frames(3);
    EXPECT_EQ(minimap->player(), nullptr);
    EXPECT_EQ(minimap->transform().position(), last);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(MinimapTest, WithoutABusAtStartItNeverMoves) {
    CameraMinimap* minimap = MakeMinimap();
    minimap->transform().SetPosition(eng::Vec3(1.0f, 2.0f, 3.0f));
    // This frame lets the minimap start with no bus in the scene; the one tagged afterwards must
    // go unnoticed.
    Frame();
    eng::GameObject* late = world.Create("LateBus");
    late->SetTag("Player");
    Frames(3);
    EXPECT_EQ(minimap->player(), nullptr) << "the bus is looked for once, at start";
    EXPECT_EQ(minimap->transform().position(), eng::Vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace trayek::testing

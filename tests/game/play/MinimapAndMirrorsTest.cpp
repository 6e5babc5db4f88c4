// The built driving scene's minimap and mirrors: the minimap camera hovers over the bus and turns
// with it, drawing the world and then the GPS route's layer into the picture the HUD's minimap
// shows; the bus's mirror cameras are mirrored, draw into the pictures of the HUD's mirror views,
// and both they and those views are on exactly while the driver's view is.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "game/camera/CamInvert.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraMinimap.h"
#include "game/input/GameInput.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

constexpr int kRouteLayer = 16;

class MinimapAndMirrorsTest : public PlaySceneTest {};

TEST_F(MinimapAndMirrorsTest, TheMinimapFollowsTheBusAndShowsTheWorldWithTheRouteOnTop) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    Step(2);
    eng::GameObject* bus = engine().FindWithTag("Player");
    eng::GameObject* rig = At("KameraMinimap");
    ASSERT_TRUE(bus && rig);
    ASSERT_NE(rig->GetComponent<CameraMinimap>(), nullptr);
    eng::Camera* world = At("KameraMinimap/KameraPeta")->GetComponent<eng::Camera>();
    eng::Camera* route = At("KameraMinimap/KameraRute")->GetComponent<eng::Camera>();
    ASSERT_TRUE(world && route);
    auto* map = At("CanvasHUD/PetaMini/Layar")->GetComponent<eng::RawImage>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->texture, nullptr);
    EXPECT_TRUE(map->texture->isRenderTarget());
    EXPECT_EQ(world->targetTexture, map->texture);
    EXPECT_EQ(route->targetTexture, map->texture);
    // The world first, without the route; then only the route, over it, keeping the picture.
    EXPECT_EQ(world->cullingMask & (1 << kRouteLayer), 0);
    EXPECT_NE(world->cullingMask & 1, 0);
    EXPECT_EQ(route->cullingMask, 1 << kRouteLayer);
    EXPECT_GT(route->depth, world->depth);
    EXPECT_EQ(route->clearFlags, eng::CameraClearFlags::Depth);
    // The driving camera leaves the route to the map.
    eng::Camera* main = eng::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->cullingMask & (1 << kRouteLayer), 0);
    eng::GameObject* line = At("PathnetGPS");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->layer(), kRouteLayer);

    // The bus turned about and driven on: the map's camera keeps its place over the bus and
    // turns to its heading.
    bus->transform().SetRotation(eng::math::Euler(0.0f, 130.0f, 0.0f));
    GameInput::accelAmount = 0.6f;
    Step(120);
    GameInput::accelAmount = 0.0f;
    const eng::Vec3 expected = bus->transform().position() + eng::Vec3(5.0f, 30.0f, 0.0f);
    EXPECT_LT(glm::length(world->transform().position() - expected), 0.05f);
    const float busYaw = bus->transform().eulerAngles().y;
    EXPECT_NEAR(busYaw, 130.0f, 5.0f) << "the bus has turned";
    EXPECT_NEAR(world->transform().eulerAngles().y, busYaw, 0.5f);
    EXPECT_NEAR(world->transform().eulerAngles().x, 55.0f, 0.5f);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(MinimapAndMirrorsTest, MirrorViewsShowTheBussMirroredCamerasInTheDriversViewOnly) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    Step(2);
    eng::GameObject* bus = engine().FindWithTag("Player");
    ASSERT_NE(bus, nullptr);
    eng::Transform* set = bus->transform().FindDeep("SpionSet");
    ASSERT_NE(set, nullptr);
    eng::GameObject* views = At(kControls + "/TombolLirik");
    ASSERT_NE(views, nullptr);
    for (const char* side : {"Kiri", "Kanan"}) {
        eng::Transform* cam = set->Find(std::string("KameraSpion") + side);
        ASSERT_NE(cam, nullptr) << side;
        auto* camera = cam->gameObject().GetComponent<eng::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_NE(cam->gameObject().GetComponent<CamInvert>(), nullptr) << side;
        auto* view =
            At(kControls + "/TombolLirik/Spion" + side + "/Layar")->GetComponent<eng::RawImage>();
        ASSERT_NE(view, nullptr) << side;
        ASSERT_NE(camera->targetTexture, nullptr);
        EXPECT_EQ(view->texture, camera->targetTexture) << side;
        // It looks back along the bus.
        EXPECT_LT(glm::dot(cam->forward(), bus->transform().forward()), -0.9f) << side;
    }
    EXPECT_FALSE(set->gameObject().activeInHierarchy());  // the follow view: no mirrors
    EXPECT_FALSE(views->activeInHierarchy());

    auto* controller = At("MainCamera")->GetComponent<CameraController>();
    ASSERT_NE(controller, nullptr);
    for (int i = 0; i < 3; ++i) controller->NextCameraMode();  // follow, orbit, cinematic, driver
    Step(2);
    ASSERT_EQ(controller->mode, CameraController::Driver);
    EXPECT_TRUE(set->gameObject().activeInHierarchy());
    EXPECT_TRUE(views->activeInHierarchy());
    controller->NextCameraMode();
    Step(2);
    EXPECT_FALSE(set->gameObject().activeInHierarchy());
    EXPECT_FALSE(views->activeInHierarchy());
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace trayek::testing

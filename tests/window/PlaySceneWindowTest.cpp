// The scene "Play" in a real window under Xvfb, as `trayek` starts it: the screenshot shows the
// HUD (its pixels go when the HUD is switched off, the dial and the selected gear have their own
// colours) and the bus (its pixels go when the bus is switched off), and the mouse drives the bus
// through the HUD's gas pedal and turns the on-screen wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "content/hud/Painter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/camera/CameraController.h"
#include "game/common/Keuangan.h"
#include "game/input/GameInput.h"
#include "game/input/Setir.h"
#include "game/trip/GameManager.h"
#include "tests/common/Rgb.h"
#include "tests/common/WindowedGame.h"

namespace {

namespace fs = std::filesystem;
using eng::Vec2;
using eng::Vec3;

constexpr const char* kControls = "CanvasHUD/PanelSembunyi/PanelKontrol";

using trayek::testing::Rgb;

class PlaySceneWindowTest : public trayek::testing::WindowedGame {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartWindow("play"));
        // The trip the menu would have stored.
        eng::PlayerPrefs::SetInt("Currency", 12500);
        eng::PlayerPrefs::SetString("Kota1", "Terminal Utara");
        eng::PlayerPrefs::SetString("Kota2", "Terminal Selatan");
        eng::PlayerPrefs::SetInt("OriginID", 1);
        eng::PlayerPrefs::SetInt("DestinationID", 2);
        trayek::GameInput::accelAmount = trayek::GameInput::steerAmount = 0.0f;
        trayek::GameInput::brakeAmount = trayek::GameInput::handbrakeAmount = 0.0f;
        trayek::Setir::wheelAngle = 0.0f;
        ASSERT_TRUE(LoadPlay());
    }
    // Screen pixels (origin bottom-left) of a UI object's centre.
    Vec2 Centre(const std::string& path) {
        auto corners = At(path)->GetComponent<eng::RectTransform>()->GetWorldCorners();
        return 0.5f * (corners[0] + corners[2]);
    }
    // The mean colour of a square of pixels around a screen point, 0..255.
    static Rgb Patch(const eng::Image& img, Vec2 at, int half = 3) {
        Rgb sum{0, 0, 0};
        int n = 0;
        for (int y = -half; y <= half; ++y)
            for (int x = -half; x <= half; ++x) {
                const int px = static_cast<int>(at.x) + x, py = static_cast<int>(at.y) + y;
                sum.r += static_cast<float>(img.At(px, py, 0));
                sum.g += static_cast<float>(img.At(px, py, 1));
                sum.b += static_cast<float>(img.At(px, py, 2));
                ++n;
            }
        return {sum.r / n, sum.g / n, sum.b / n};
    }
    static float Difference(const Rgb& a, const Rgb& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    void Mouse(eng::PlatformEventType type, Vec2 screen) {
        eng::PlatformEvent e;
        e.type = type;
        e.position = Vec2(screen.x, static_cast<float>(engine().input().screenHeight()) - screen.y);
        ASSERT_TRUE(platform->PushEvent(e));
    }
};

TEST_F(PlaySceneWindowTest, TheScreenshotShowsTheHudOverTheBusOnTheRoad) {
    Run(3.0f);  // the screen fade has lifted
    eng::Image full = Shot("play");
    ASSERT_EQ(full.width, 1280);
    ASSERT_EQ(full.height, 720);

    // The HUD: the speed dial's face is dark and its 60 km/h tick white, the selected gear blue,
    // the money white on the top bar; none of it is there with the HUD switched off.
    const Vec2 dial = Centre(std::string(kControls) + "/PanelDasbor/DialKecepatan");
    const float scale = 236.0f / 256.0f;  // the dial's size over its texture's
    const Vec2 face = dial + trayek::content::hud::DirectionOf(-45.0f) * 30.0f;
    const Vec2 tick = dial + trayek::content::hud::DirectionOf(0.0f) * (100.0f * scale);
    const Vec2 gearD =
        Centre(std::string(kControls) + "/PanelTransmisi/TombolD") + Vec2(-20.0f, 0.0f);
    const Rgb faceColour = Patch(full, face, 2), tickColour = Patch(full, tick, 1),
              gearColour = Patch(full, gearD, 2);
    EXPECT_LT(faceColour.r + faceColour.g + faceColour.b, 150.0f);
    EXPECT_GT(tickColour.r + tickColour.g + tickColour.b, 600.0f);
    EXPECT_GT(gearColour.b, 150.0f);
    EXPECT_LT(gearColour.r, 60.0f);

    // The bus: switched off, a large patch of the picture around where it stands changes, and
    // what was there is its blue paint.
    eng::GameObject* bus = engine().FindWithTag("Player");
    ASSERT_NE(bus, nullptr);
    eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vec3 onScreen =
        camera->WorldToScreenPoint(bus->transform().position() + Vec3(0.0f, 1.5f, 0.0f));
    ASSERT_GT(onScreen.z, 0.0f) << "the bus is in front of the camera";
    bus->SetActive(false);
    eng::Image noBus = Shot("play-no-bus");
    bus->SetActive(true);
    int changed = 0;
    Vec2 centroid(0.0f);
    Rgb paint{0, 0, 0};
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            const Rgb a = Patch(full, Vec2(x, y), 0), b = Patch(noBus, Vec2(x, y), 0);
            if (Difference(a, b) < 60.0f) continue;
            ++changed;
            centroid += Vec2(x, y);
            paint = {paint.r + a.r, paint.g + a.g, paint.b + a.b};
        }
    ASSERT_GT(changed, full.width * full.height / 40)
        << "the bus covers a fair part of the chase view";
    centroid /= static_cast<float>(changed);
    EXPECT_LT(glm::length(centroid - Vec2(onScreen.x, onScreen.y)), 200.0f);
    EXPECT_GT(paint.b, paint.r * 1.5f) << "blue paint";

    At("CanvasHUD")->SetActive(false);
    eng::Image noHud = Shot("play-no-hud");
    EXPECT_GT(Difference(faceColour, Patch(noHud, face, 2)), 60.0f) << "the dial was drawn there";
    EXPECT_GT(Difference(gearColour, Patch(noHud, gearD, 2)), 60.0f)
        << "the gear key was drawn there";
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(PlaySceneWindowTest, TheMouseDrivesTheBusWithTheGasPedalAndTurnsTheWheel) {
    Run(1.5f);
    eng::GameObject* bus = engine().FindWithTag("Player");
    ASSERT_NE(bus, nullptr);
    const float startZ = bus->transform().position().z;

    const Vec2 gas = Centre(std::string(kControls) + "/PanelPedal/Maju/TombolGas");
    Mouse(eng::PlatformEventType::MouseMove, gas);
    Mouse(eng::PlatformEventType::MouseDown, gas);
    Run(2.0f);
    EXPECT_EQ(trayek::GameInput::accelAmount, 1.0f);
    Mouse(eng::PlatformEventType::MouseUp, gas);
    runtime->Frame();
    EXPECT_EQ(trayek::GameInput::accelAmount, 0.0f);
    EXPECT_GT(bus->transform().position().z, startZ + 2.0f) << "the bus drove off";

    // Grab the wheel at the top and drag it a quarter turn clockwise.
    const Vec2 wheel = Centre(std::string(kControls) + "/KontrolSetir/RodaSetir");
    const float r = 110.0f;
    Mouse(eng::PlatformEventType::MouseMove, wheel + Vec2(0.0f, r));
    Mouse(eng::PlatformEventType::MouseDown, wheel + Vec2(0.0f, r));
    runtime->Frame();
    for (int i = 1; i <= 9; ++i) {
        const float a = static_cast<float>(i) * 10.0f * eng::math::kDeg2Rad;
        Mouse(eng::PlatformEventType::MouseMove, wheel + r * Vec2(std::sin(a), std::cos(a)));
        runtime->Frame();
    }
    EXPECT_NEAR(trayek::Setir::wheelAngle, 90.0f, 0.5f);
    Mouse(eng::PlatformEventType::MouseUp, wheel + Vec2(r, 0.0f));
    for (int i = 0; i < 10; ++i) runtime->Frame();
    EXPECT_EQ(trayek::Setir::wheelAngle, 0.0f)
        << "it springs back by ten degrees a frame once let go";
}

// Every view the HUD's camera button reaches shows the world on the screen: sky, road and ground
// across the band between the top buttons and the dashboard, none of it black. A screen camera
// left switched off, drawing into a texture or looking into a wall leaves that band black or flat.
TEST_F(PlaySceneWindowTest, EveryViewTheCameraButtonReachesShowsTheWorld) {
    Run(3.0f);  // the screen fade has lifted
    eng::GameObject* rig = At("MainCamera");
    ASSERT_NE(rig, nullptr);
    auto* controller = rig->GetComponent<trayek::CameraController>();
    ASSERT_NE(controller, nullptr);
    eng::GameObject* button = engine().FindObject("TombolKamera");
    ASSERT_NE(button, nullptr);
    auto corners = button->GetComponent<eng::RectTransform>()->GetWorldCorners();
    const Vec2 press = 0.5f * (corners[0] + corners[2]);
    const int screenHeight = engine().input().screenHeight();
    for (int mode : {trayek::CameraController::Follow, trayek::CameraController::Orbit,
                     trayek::CameraController::Cinematic, trayek::CameraController::Driver}) {
        ASSERT_EQ(controller->mode, mode);
        Run(1.0f);
        const eng::Image shot = Shot("view-" + std::to_string(mode));
        int dark = 0, samples = 0;
        float least = 765.0f, most = 0.0f;
        for (int y = screenHeight / 2 - 20; y <= screenHeight / 2 + 80; y += 10)
            for (int x = shot.width / 3; x <= 2 * shot.width / 3; x += 16) {
                const Rgb c = Patch(shot, Vec2(x, y), 0);
                const float sum = c.r + c.g + c.b;
                dark += sum < 60.0f ? 1 : 0;
                ++samples;
                least = std::min(least, sum);
                most = std::max(most, sum);
            }
        EXPECT_LT(dark, samples / 10) << "view " << mode << " is black";
        EXPECT_GT(most - least, 60.0f) << "view " << mode << " is one flat colour";
        Mouse(eng::PlatformEventType::MouseMove, press);
        Mouse(eng::PlatformEventType::MouseDown, press);
        runtime->Frame();
        Mouse(eng::PlatformEventType::MouseUp, press);
        runtime->Frame();
    }
    EXPECT_EQ(controller->mode, trayek::CameraController::Follow) << "four presses come round";
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

}  // namespace

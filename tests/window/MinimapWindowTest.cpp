// The minimap and the mirrors of "Play" in a real window under Xvfb: the minimap's picture shows
// the GPS route in its colour (and the pixels go when the route is switched off, while the road
// view around it never showed the route), and in the driver's view each mirror shows the bus's
// own side on the inner half of its picture, as a mirror at that side of the bus does, and the
// windscreen lets the view ahead through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/camera/CameraController.h"
#include "game/input/GameInput.h"
#include "tests/common/WindowedGame.h"

namespace {

namespace fs = std::filesystem;
using eng::Vec2;

constexpr const char* kDriverView = "CanvasHUD/PanelSembunyi/PanelKontrol/TombolLirik";

struct Area {
    int x0, y0, x1, y1;  // screen pixels, origin bottom-left, x1 and y1 excluded
    int pixels() const { return (x1 - x0) * (y1 - y0); }
};

class MinimapWindowTest : public trayek::testing::WindowedGame {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartWindow("minimap"));
        eng::PlayerPrefs::SetInt("OriginID", 1);
        eng::PlayerPrefs::SetInt("DestinationID", 2);
        eng::PlayerPrefs::SetString("Destination", "Dua");
        trayek::GameInput::accelAmount = trayek::GameInput::steerAmount = 0.0f;
        trayek::GameInput::brakeAmount = trayek::GameInput::handbrakeAmount = 0.0f;
        ASSERT_TRUE(LoadPlay());
    }
    Area AreaOf(const std::string& path) {
        eng::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {0, 0, 0, 0};
        auto corners = o->GetComponent<eng::RectTransform>()->GetWorldCorners();
        // A pixel in from every side: the edges blend with the frame.
        return {static_cast<int>(corners[0].x) + 1, static_cast<int>(corners[0].y) + 1,
                static_cast<int>(corners[2].x) - 1, static_cast<int>(corners[2].y) - 1};
    }
    using Test = std::function<bool(int r, int g, int b)>;
    static int Count(const eng::Image& img, const Area& a, const Test& test) {
        int n = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x)
                n += test(img.At(x, y, 0), img.At(x, y, 1), img.At(x, y, 2)) ? 1 : 0;
        return n;
    }
};

// The route line's yellow, and the bus's blue paint in daylight.
bool RouteYellow(int r, int g, int b) {
    return r > 200 && g > 190 && b < 110;
}
bool BusBlue(int r, int g, int b) {
    return b > 90 && b > 2 * r && b * 5 > g * 6;
}

TEST_F(MinimapWindowTest, TheMinimapShowsTheRouteWhichTheRoadViewLeavesOut) {
    Run(3.0f);  // the screen fade has lifted and the first route has come back
    const Area map = AreaOf("CanvasHUD/PetaMini/Layar");
    ASSERT_GT(map.pixels(), 150 * 150);
    eng::Image withRoute = Shot("minimap");
    const Area screen{0, 0, withRoute.width, withRoute.height};
    const int inMap = Count(withRoute, map, RouteYellow);
    EXPECT_GT(inMap, map.pixels() / 30) << "the route runs up the map";
    const int everywhere = Count(withRoute, screen, RouteYellow);

    eng::GameObject* line = At("PathnetGPS");
    ASSERT_NE(line, nullptr);
    line->SetActive(false);
    eng::Image without = Shot("minimap-no-route");
    EXPECT_LT(Count(without, map, RouteYellow), map.pixels() / 500) << "the yellow was the route";
    // Outside the map the picture had no route to lose.
    const int outside = everywhere - inMap;
    const int outsideAfter = Count(without, screen, RouteYellow) - Count(without, map, RouteYellow);
    EXPECT_LE(std::abs(outside - outsideAfter), withRoute.width * withRoute.height / 2000);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(MinimapWindowTest, EachMirrorShowsTheBussSideOnItsInnerHalfInTheDriversView) {
    Run(2.0f);
    auto* controller = At("MainCamera")->GetComponent<trayek::CameraController>();
    ASSERT_NE(controller, nullptr);
    for (int i = 0; i < 3; ++i) controller->NextCameraMode();  // to the driver's view
    Run(1.0f);
    ASSERT_EQ(controller->mode, trayek::CameraController::Driver);
    eng::Image img = Shot("mirrors");
    for (const bool left : {true, false}) {
        const Area m =
            AreaOf(std::string(kDriverView) + (left ? "/SpionKiri" : "/SpionKanan") + "/Layar");
        ASSERT_GT(m.pixels(), 100 * 50);
        const int mid = (m.x0 + m.x1) / 2;
        const Area leftHalf{m.x0, m.y0, mid, m.y1}, rightHalf{mid, m.y0, m.x1, m.y1};
        // The left mirror has the bus on its right (inner) half, the right mirror on its left.
        const Area& inner = left ? rightHalf : leftHalf;
        const Area& outer = left ? leftHalf : rightHalf;
        const int busInner = Count(img, inner, BusBlue), busOuter = Count(img, outer, BusBlue);
        EXPECT_GT(busInner, inner.pixels() / 20) << (left ? "left" : "right") << " mirror";
        EXPECT_GT(busInner, 4 * busOuter) << (left ? "left" : "right") << " mirror";
    }
    // Straight ahead the windscreen lets the day through (the glass faces out, as the cabin's
    // walls do, so from the seat it does not hide the road and the sky).
    const Area ahead{600, 380, 680, 460};
    const int bright = Count(img, ahead, [](int r, int g, int b) { return r + g + b > 300; });
    EXPECT_GT(bright, ahead.pixels() / 2) << "the view ahead is hidden";
    controller->NextCameraMode();  // the follow view again: no mirrors
    Run(0.5f);
    EXPECT_FALSE(At(kDriverView)->activeInHierarchy());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

}  // namespace

// The railway crossing and the ferry of the built tiles in a real window under Xvfb, seen from a
// camera set beside them: the train on the crossing with the barriers down (its orange paint is
// drawn where it stands), and the eastbound boat at the west quay with its stern door open (its
// blue hull is drawn where it lies). TRAYEK_KEEP_SCREENSHOT keeps the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "content/crossings/FerryCrossing.h"
#include "content/crossings/RailwayCrossing.h"
#include "content/world/WorldPlan.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameTypes.h"
#include "game/camera/CameraController.h"
#include "game/common/SceneNames.h"
#include "game/route/KapalWalk.h"
#include "packages/waypoints/WaypointMover.h"
#include "tests/common/Rgb.h"
#include "tests/common/WindowedGame.h"

namespace {

namespace fs = std::filesystem;
using eng::Vec2;
using eng::Vec3;

using trayek::testing::Rgb;

class CrossingsWindowTest : public trayek::testing::WindowedGame {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartWindow("crossings"));
        eng::PlayerPrefs::SetInt("OriginID", 1);
        eng::PlayerPrefs::SetInt("DestinationID", 2);
        ASSERT_TRUE(LoadPlay());
        Run(1.0f);
    }
    // Only this tile beside "Play", the HUD out of the way and the camera held at a viewpoint.
    void ShowTile(int n) {
        auto* scenes = engine().GetSystem<eng::SceneManager>();
        for (int other = 1; other <= 8; ++other)
            if (eng::Scene* s =
                    eng::SceneManager::GetSceneByName(trayek::SceneNames::Terrain(other)))
                if (other != n) engine().UnloadSceneNow(s);
        if (!eng::SceneManager::GetSceneByName(trayek::SceneNames::Terrain(n))) {
            ASSERT_NE(scenes->LoadNow(trayek::SceneNames::Terrain(n), eng::LoadSceneMode::Additive),
                      nullptr);
        }
        for (trayek::CameraController* c : engine().FindObjectsOfType<trayek::CameraController>())
            c->SetEnabled(false);
        if (eng::GameObject* hud = engine().FindObject("CanvasHUD")) hud->SetActive(false);
    }
    void Look(const Vec3& from, const Vec3& at) {
        camera = eng::Camera::main();
        ASSERT_NE(camera, nullptr);
        camera->transform().SetPosition(from);
        camera->transform().SetRotation(eng::math::LookRotation(at - from));
    }
    static Rgb At(const eng::Image& img, int x, int y) {
        return {static_cast<float>(img.At(x, y, 0)), static_cast<float>(img.At(x, y, 1)),
                static_cast<float>(img.At(x, y, 2))};
    }
    // The pixels that change when `object` is switched off: their count, centre and mean colour.
    struct Footprint {
        int pixels = 0;
        Vec2 centre{0.0f};
        Rgb colour;
        int orange = 0;  // of them, the locomotives' paint
    };
    Footprint FootprintOf(eng::GameObject* object, const eng::Image& with) {
        object->SetActive(false);
        eng::Image without = Shot(object->name() + "-weg");
        object->SetActive(true);
        Footprint f;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                const Rgb a = At(with, x, y), b = At(without, x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60.0f)
                    continue;
                ++f.pixels;
                if (a.r > 120.0f && a.r > 1.8f * a.b && a.g < 0.8f * a.r) ++f.orange;
                f.centre += Vec2(x, y);
                f.colour = {f.colour.r + a.r, f.colour.g + a.g, f.colour.b + a.b};
            }
        if (f.pixels > 0) {
            f.centre /= static_cast<float>(f.pixels);
            const float n = static_cast<float>(f.pixels);
            f.colour = {f.colour.r / n, f.colour.g / n, f.colour.b / n};
        }
        return f;
    }
    Vec2 OnScreen(const Vec3& p) {
        const Vec3 s = camera->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f) << "in front of the camera";
        return {s.x, s.y};
    }

    eng::Camera* camera = nullptr;
};

TEST_F(CrossingsWindowTest, TheTrainIsDrawnOnTheCrossingWithTheBarriersDown) {
    const trayek::content::WorldPlan& plan = trayek::content::WorldPlan::Built();
    const float x = plan.railways().front().x;
    ShowTile(plan.TileOf(x));
    eng::GameObject* train = engine().FindObject("Kereta");
    ASSERT_NE(train, nullptr);
    // The train is walked along its path by hand, since slow frames here would hold it back:
    // into the approach trigger, where it stands until the barriers are down, then onto the road.
    auto* mover = train->GetComponent<pkg::WaypointMover>();
    mover->Step(28.5f);
    mover->SetEnabled(false);
    eng::GameObject* root = engine().FindObject("Perlintasan");
    ASSERT_NE(root, nullptr);
    auto* barrier = root->transform().GetChild(1)->gameObject().GetComponent<eng::Animator>();
    const double until = engine().time().fixedTime + 30.0;
    while (!barrier->IsName("Tertutup") && engine().time().fixedTime < until) runtime->Frame();
    ASSERT_TRUE(barrier->IsName("Tertutup"));
    mover->Step(9.0f);
    runtime->Frame();
    const Vec3 crossing = plan.RoadAt(x).centre;
    ASSERT_LT(std::abs(train->transform().position().z - crossing.z), 47.0f);
    // From the eastbound lane, far enough back to see the whole train.
    Look(plan.LanePoint(x - 75.0f, 1) + Vec3(0, 6.0f, 0), crossing + Vec3(0, 1.5f, 0));
    eng::Image shot = Shot("perlintasan");
    const Footprint f = FootprintOf(train, shot);
    ASSERT_GT(f.pixels, shot.width * shot.height / 50) << "the train fills part of the view";
    EXPECT_GT(f.orange, f.pixels / 20) << "the locomotive's orange paint";
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(CrossingsWindowTest, TheFerryWaitsAtTheQuayWithItsSternDoorDown) {
    const trayek::content::WorldPlan& plan = trayek::content::WorldPlan::Built();
    const trayek::content::WorldFerry& ferry = plan.ferries().front();
    ShowTile(plan.TileOf(0.5f * (ferry.from + ferry.to)));
    Run(4.0f);  // the stern door comes down
    eng::GameObject* boat = engine().FindObject(trayek::content::ferry::BoatName(1));
    ASSERT_NE(boat, nullptr);
    auto* walk = boat->GetComponent<trayek::KapalWalk>();
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->animPintuBelakang->IsName("Buka"));
    const trayek::content::RoadFrame quay = plan.RoadAt(ferry.from);
    Look(quay.centre - quay.forward * 30.0f - quay.left * 14.0f + Vec3(0, 9.0f, 0),
         boat->transform().position() + Vec3(0, 2.0f, 0));
    eng::Image shot = Shot("kapal");
    const Footprint f = FootprintOf(boat, shot);
    ASSERT_GT(f.pixels, shot.width * shot.height / 50) << "the boat fills part of the view";
    EXPECT_LT(glm::length(f.centre - OnScreen(boat->transform().position() + Vec3(0, 3, 0))),
              400.0f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

}  // namespace

// The cinematic view: viewpoints gathered from the trip controller's parent at each activation
// (active ones, any depth, hierarchy order), the closest chosen with ties to the earlier one, the
// field of view aimed by distance and eased by real time, and the rig left alone without any.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/trip/GameManager.h"
#include "tests/game/camera/CameraFixture.h"

namespace trayek::testing {
namespace {

class CinematicTest : public CameraTest {
  protected:
    CinematicTest() {
        // The trip controller only as the holder of the map's viewpoint parent: kept switched off
        // so that it never sets up a trip.
        eng::GameObject* holder = world.Create("GameManager");
        holder->SetActive(false);
        gameManager = holder->AddComponent<GameManager>();
        parent = world.Create("Cinematic");
        gameManager->CinematicParent = parent;
        rig = MakeRig();
        controller = rig->AddComponent<CameraController>();
        controller->cinematic.gameManager = gameManager;
        bus = world.Create("Bus");
        bus->transform().SetPosition(eng::Vec3(0.0f, 1.0f, 0.0f));
        controller->player = &bus->transform();
    }
    eng::GameObject* Viewpoint(const std::string& name, eng::Vec3 at,
                               eng::GameObject* under = nullptr) {
        eng::GameObject* v = world.Create(name);
        v->transform().SetParent(&(under ? under : parent)->transform(), false);
        v->transform().SetPosition(at);
        return v;
    }
    void Cinematic() {
        controller->mode = CameraController::Cinematic;
        Frame();
    }
    std::vector<std::string> ViewpointNames() {
        std::vector<std::string> names;
        for (eng::Transform* t : controller->cinematic.viewpoints())
            names.push_back(t->gameObject().name());
        return names;
    }

    GameManager* gameManager = nullptr;
    eng::GameObject* parent = nullptr;
    eng::GameObject* rig = nullptr;
    eng::GameObject* bus = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CinematicTest, ActiveViewpointsAtAnyDepthAreGatheredInHierarchyOrder) {
    eng::GameObject* a = Viewpoint("A", eng::Vec3(100.0f, 5.0f, 0.0f));
    Viewpoint("A1", eng::Vec3(90.0f, 5.0f, 0.0f), a);
    eng::GameObject* off = Viewpoint("Off", eng::Vec3(2.0f, 5.0f, 0.0f));
    Viewpoint("UnderOff", eng::Vec3(3.0f, 5.0f, 0.0f), off);
    off->SetActive(false);
    Viewpoint("B", eng::Vec3(-60.0f, 5.0f, 0.0f));
    Cinematic();
    EXPECT_EQ(controller->cinematic.CinematicParent(), &parent->transform());
    EXPECT_EQ(ViewpointNames(), (std::vector<std::string>{"A", "A1", "B"}));
    EXPECT_EQ(controller->cinematic.closestViewpoint(), &world.Find("B")->transform());
    EXPECT_EQ(rig->transform().position(), eng::Vec3(-60.0f, 5.0f, 0.0f));
    const eng::Vec3 toBus = bus->transform().position() - rig->transform().position();
    EXPECT_LT(eng::math::Angle(rig->transform().forward(), toBus), 0.01f);

    // The list is copied at activation: a viewpoint added later counts from the next activation.
    Viewpoint("Late", eng::Vec3(0.0f, 5.0f, 10.0f));
    Frame();
    EXPECT_EQ(rig->transform().position(), eng::Vec3(-60.0f, 5.0f, 0.0f));
    controller->CameraFollow();
    Frame();
    Cinematic();
    EXPECT_EQ(ViewpointNames(), (std::vector<std::string>{"A", "A1", "B", "Late"}));
    EXPECT_EQ(rig->transform().position(), eng::Vec3(0.0f, 5.0f, 10.0f));
}

TEST_F(CinematicTest, TheClosestViewpointFollowsTheBusAndTiesGoToTheEarlierOne) {
    Viewpoint("West", eng::Vec3(-20.0f, 1.0f, 0.0f));
    Viewpoint("East", eng::Vec3(20.0f, 1.0f, 0.0f));
    Viewpoint("North", eng::Vec3(0.0f, 1.0f, 20.0f));
    Cinematic();
    EXPECT_EQ(controller->cinematic.closestViewpoint()->gameObject().name(), "West")
        << "three at 20 m";
    struct Case {
        eng::Vec3 bus;
        const char* chosen;
    };
    const Case cases[] = {{{15.0f, 1.0f, 0.0f}, "East"},
                          {{0.0f, 1.0f, 18.0f}, "North"},
                          {{10.0f, 1.0f, 10.0f}, "East"},  // East and North tie: East is earlier
                          {{-1.0f, 1.0f, 0.5f}, "West"}};
    for (const Case& c : cases) {
        bus->transform().SetPosition(c.bus);
        Frame();
        EXPECT_EQ(controller->cinematic.closestViewpoint()->gameObject().name(), c.chosen);
        EXPECT_EQ(rig->transform().position(),
                  controller->cinematic.closestViewpoint()->position());
    }
}

TEST_F(CinematicTest, TheFieldOfViewAimsByDistanceAndEasesByRealTime) {
    struct Case {
        float distance, wanted;
    };
    // 60 - 20 x min(70 / D, 1).
    const Case cases[] = {
        {35.0f, 40.0f}, {70.0f, 40.0f}, {140.0f, 50.0f}, {280.0f, 55.0f}, {0.0f, 40.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraCinematic::WantedFieldOfView(c.distance), c.wanted)
            << "at " << c.distance << " m";
    EXPECT_NEAR(CameraCinematic::WantedFieldOfView(1e6f), 60.0f, 0.01f);

    Viewpoint("Far", eng::Vec3(0.0f, 1.0f, 280.0f));
    Cinematic();  // from the follow view at 40 degrees
    const float dt = world.engine().time().unscaledDeltaTime;
    EXPECT_NEAR(lens()->fieldOfView, 40.0f + (55.0f - 40.0f) * dt, 1e-4f);
    // Paused: the scaled time stands still, the easing does not.
    eng::Time::SetTimeScale(0.0f);
    float fov = lens()->fieldOfView;
    for (int i = 0; i < 3; ++i) {
        Frame();
        fov += (55.0f - fov) * world.engine().time().unscaledDeltaTime;
        EXPECT_NEAR(lens()->fieldOfView, fov, 1e-4f);
    }
    eng::Time::SetTimeScale(1.0f);
    world.StepSeconds(10.0f);
    EXPECT_NEAR(lens()->fieldOfView, 55.0f, 0.01f);
}

TEST_F(CinematicTest, WithoutViewpointsTheRigStaysAndAnUnloadedTileKeepsTheLastPose) {
    rig->transform().SetPosition(eng::Vec3(7.0f, 7.0f, 7.0f));
    gameManager->CinematicParent = nullptr;
    Cinematic();
    EXPECT_EQ(controller->cinematic.CinematicParent(), nullptr);
    EXPECT_TRUE(controller->cinematic.viewpoints().empty());
    EXPECT_EQ(rig->transform().position(), eng::Vec3(7.0f, 7.0f, 7.0f))
        << "never a viewpoint: unchanged";

    // The map's viewpoints, then the tile that held them goes away.
    gameManager->CinematicParent = parent;
    Viewpoint("Hill", eng::Vec3(30.0f, 9.0f, 0.0f));
    controller->CameraFollow();
    Frame();
    Cinematic();
    EXPECT_EQ(rig->transform().position(), eng::Vec3(30.0f, 9.0f, 0.0f));
    eng::Destroy(parent);
    Frame();
    bus->transform().SetPosition(eng::Vec3(-5.0f, 1.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(rig->transform().position(), eng::Vec3(30.0f, 9.0f, 0.0f));
    EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace trayek::testing

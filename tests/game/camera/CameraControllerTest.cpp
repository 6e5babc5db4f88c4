// The driving camera controller on a real bus: the mode cycle on the C key and the gamepad
// buttons with CameraLooks, the button operations, the switch in the next per-frame step, the bus
// change, the orbit mode's copies of the obstacle settings, bad mode numbers and scene files.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/camera/CameraController.h"
#include "game/frontend/VehicleView.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "tests/game/camera/CameraFixture.h"

namespace trayek::testing {
namespace {

// Runs a camera rig and a bus through whole frames and checks what the controller leaves behind:
// its mode, the rig's pose, the lens's field of view, and whether CameraLooks and the bus's
// mirrors are shown. Modes are changed by key, gamepad button, named call or direct write. A call
// changes the mode number at once, while the view follows in the next step, so the tests run a
// frame before they look at the picture. Tests that set the player before the first frame, or load
// a scene, make their own objects instead of calling Build.
class CameraControllerTest : public CameraTest {
  protected:
    /// The rig with its controller, and the bus standing at the origin facing +z.
    void Build() {
        // The bus is not handed to the controller: player stays unset, so the first frame has to
        // find it by itself.
        rig = MakeRig();
        looks = world.Create("CameraLooks");
        controller = rig->AddComponent<CameraController>();
        controller->CameraLooks = looks;
        bus = MakeBus();
        Frame();  // Start finds the bus; the next per-frame step takes its view settings
    }
    eng::Transform& Rig() { return rig->transform(); }
    /// Horizontal distance from the rig to the bus root.
    float FlatDistance() {
        // The height is dropped because the follow view sits above the bus: 12 m behind and 4 m up
        // would otherwise measure about 12.65 m, not 12.
        eng::Vec3 d = Rig().position() - bus.root->transform().position();
        d.y = 0.0f;
        return glm::length(d);
    }

    eng::GameObject* rig = nullptr;
    eng::GameObject* looks = nullptr;
    CameraController* controller = nullptr;
    // FlatDistance measures to this bus's root, so a test that gives the camera another bus has to
    // point the root there as well.
    CameraBus bus;
};

TEST_F(CameraControllerTest, StartsInTheFollowViewBehindTheBusWithTheBusViewSettings) {
    Build();
    EXPECT_EQ(controller->mode, CameraController::Follow);
    EXPECT_EQ(controller->player, &bus.root->transform()) << "found by the tag \"Player\"";
    EXPECT_FLOAT_EQ(controller->follow.distance, 12.0f);
    EXPECT_FLOAT_EQ(controller->follow.height, 4.0f);
    EXPECT_FLOAT_EQ(controller->orbit.distance, 12.0f);
    EXPECT_EQ(controller->driver.driverView(), bus.eye);
    EXPECT_EQ(controller->driver.mirrors(), bus.mirrors);
    EXPECT_EQ(controller->follow.Spion(), bus.mirrors);
    EXPECT_EQ(controller->cinematic.Spion(), bus.mirrors);
    EXPECT_EQ(controller->orbit.mirrors(), bus.mirrors);
    EXPECT_EQ(controller->driver.camera(), lens()) << "the camera on a child of the rig";
    EXPECT_EQ(controller->follow.camera(), lens());
    EXPECT_FLOAT_EQ(lens()->fieldOfView, 40.0f);
    EXPECT_FALSE(bus.mirrors->activeSelf());
    Frames(5);
    EXPECT_NEAR(FlatDistance(), 12.0f, 1e-3f);
    EXPECT_NEAR(Rig().position().y, bus.root->transform().position().y + 4.0f, 1e-3f);
    EXPECT_LT(Rig().position().z, bus.root->transform().position().z) << "behind a bus facing +z";
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(CameraControllerTest, FourPressesOfCGoOrbitCinematicDriverFollowShowingLooksOnlyWithDriver) {
    Build();
    looks->SetActive(true);
    // Each row is the state expected after one more press, beginning from the follow view. The 85
    // degrees and the mirrors belong to the driver's seat, and the last row shows that both are
    // taken back on leaving it.
    struct Step {
        CameraController::Mode mode;
        bool looksShown;
        float fieldOfView;
        bool mirrorsShown;
    };
    // The cinematic view has no viewpoints here: it leaves the orbit's field of view alone.
    const Step steps[] = {{CameraController::Orbit, false, 40.0f, false},
                          {CameraController::Cinematic, false, 40.0f, false},
                          {CameraController::Driver, true, 85.0f, true},
                          {CameraController::Follow, false, 40.0f, false}};
    for (const Step& s : steps) {
        PressC();
        EXPECT_EQ(controller->mode, s.mode);
        EXPECT_EQ(looks->activeSelf(), s.looksShown) << "mode " << s.mode;
        EXPECT_FLOAT_EQ(lens()->fieldOfView, s.fieldOfView) << "mode " << s.mode;
        EXPECT_EQ(bus.mirrors->activeSelf(), s.mirrorsShown) << "mode " << s.mode;
        if (s.mode == CameraController::Driver) {
            EXPECT_NEAR(glm::length(Rig().position() - bus.eye->position()), 0.0f, 1e-4f);
            EXPECT_TRUE(SameRotation(Rig().rotation(), bus.eye->rotation()));
        }
        // Two more frames run in the mode before the next press; after the fourth press they also
        // let the follow view carry the rig from the driver's eye back behind the bus.
        Frames(2);
    }
    EXPECT_NEAR(FlatDistance(), 12.0f, 1e-2f) << "back behind the bus";
}

TEST_F(CameraControllerTest, TheGamepadButtonsCycleToAndAHeldKeyCountsOnce) {
    Build();
    for (const char* button : {"joystick 1 button 10", "joystick 2 button 7"}) {
        const int before = controller->mode;
        const std::string name = button;
        // The name is copied into a string that the lambda captures by value, so the input step
        // holds its own text. The mode has already advanced when this one frame is over.
        Frame([name](eng::InputState& in) { in.SetButton(name, true); });
        EXPECT_EQ(controller->mode, (before + 1) % 4) << button;
        // A held button must not count again: only the change from up to down moves the mode on,
        // or three more frames would move it three further.
        Frames(3);  // still held
        EXPECT_EQ(controller->mode, (before + 1) % 4) << button;
        Frame([name](eng::InputState& in) { in.SetButton(name, false); });
    }
    Frame([](eng::InputState& in) { in.SetButton("joystick 1 button 0", true); });
    Frame([](eng::InputState& in) { in.SetKey('v', true); });
    // Two buttons from the follow view lead to orbit and then cinematic, so this is where the
    // cycle stood before the two inputs without effect.
    EXPECT_EQ(controller->mode, CameraController::Cinematic) << "other buttons and keys do nothing";
}

TEST_F(CameraControllerTest, ButtonOperationsChangeTheModeAndTheSwitchHappensInTheNextStep) {
    Build();
    EXPECT_TRUE(eng::TypeRegistry::Call(*controller, "CameraOrbit"));
    EXPECT_FALSE(looks->activeSelf());
    Frame();
    EXPECT_FLOAT_EQ(lens()->fieldOfView, 40.0f);
    ASSERT_EQ(controller->mode, CameraController::Orbit);

    // From the orbit view, the driver's seat: CameraLooks stays hidden.
    EXPECT_TRUE(eng::TypeRegistry::Call(*controller, "CameraSopir"));
    // The call has changed only the mode number. The lens still shows the orbit's 40 degrees and
    // the mirrors are still hidden; the frame below turns them into 85 degrees and shown mirrors.
    EXPECT_EQ(controller->mode, CameraController::Driver);
    EXPECT_FLOAT_EQ(lens()->fieldOfView, 40.0f) << "nothing switches before the next step";
    EXPECT_FALSE(bus.mirrors->activeSelf());
    Frame();
    EXPECT_FLOAT_EQ(lens()->fieldOfView, 85.0f);
    EXPECT_TRUE(bus.mirrors->activeSelf());
    EXPECT_FALSE(looks->activeSelf());

    // CameraSopir and CameraFollow leave CameraLooks as it is, shown or hidden.
    looks->SetActive(true);
    EXPECT_TRUE(eng::TypeRegistry::Call(*controller, "CameraFollow"));
    // Leaving the driver's seat hides the mirrors again in this step, while CameraLooks, shown by
    // hand above, is not touched.
    Frame();
    EXPECT_TRUE(looks->activeSelf());
    EXPECT_FALSE(bus.mirrors->activeSelf());
    controller->CameraSopir();
    Frame();
    EXPECT_TRUE(looks->activeSelf());

    // Other Parts write the mode directly; it takes effect in the next step just the same.
    controller->mode = CameraController::Follow;
    Frames(3);
    EXPECT_NEAR(FlatDistance(), 12.0f, 1e-2f);
    EXPECT_TRUE(eng::TypeRegistry::Call(*controller, "NextCameraMode"));
    // Read without a frame in between: the mode number moves from follow to orbit inside the call
    // itself.
    EXPECT_EQ(controller->mode, CameraController::Orbit);
}

TEST_F(CameraControllerTest, ADisabledControllerIgnoresNextCameraModeAndResetAndTheKey) {
    Build();
    controller->SetEnabled(false);
    looks->SetActive(true);
    // The direct call is ignored as well as the key, and CameraLooks stays shown, so a disabled
    // controller does not do half of a mode change.
    controller->NextCameraMode();
    EXPECT_EQ(controller->mode, CameraController::Follow);
    EXPECT_TRUE(looks->activeSelf());
    PressC();
    EXPECT_EQ(controller->mode, CameraController::Follow);
    const eng::Vec3 parked = Rig().position();
    controller->ResetCamera();
    Frames(3);
    EXPECT_EQ(Rig().position(), parked) << "no mode runs while it is off";

    // Enabled again, the modes are initialised afresh: a camera put in meanwhile is found.
    eng::Destroy(lens());
    // This frame lets the destruction take effect before the new camera is put in, so the modes
    // find the new one and not the old.
    Frames(1);
    eng::GameObject* other = world.Create("OtherLens");
    other->transform().SetParent(&Rig(), false);
    auto* camera = other->AddComponent<eng::Camera>();
    controller->SetEnabled(true);
    // No frame has run since SetEnabled: switching the controller on is enough for the modes to
    // look up the camera and for the follow view to set its 40 degrees.
    EXPECT_EQ(controller->follow.camera(), camera);
    EXPECT_EQ(controller->driver.camera(), camera);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f) << "the follow view was activated again";
    controller->NextCameraMode();
    EXPECT_EQ(controller->mode, CameraController::Orbit);
}

TEST_F(CameraControllerTest, ANewBusIsPickedUpWithItsViewSettingsInTheNextStep) {
    Build();
    CameraBus second = MakeBus(eng::Vec3(40.0f, 0.0f, 0.0f), 90.0f, 20.0f, 6.0f);
    // Without the tag this bus cannot be found by a search for "Player", so the new settings below
    // come from the assignment to player.
    second.root->SetTag("Untagged");
    controller->player = &second.root->transform();
    Frame();
    EXPECT_FLOAT_EQ(controller->follow.distance, 20.0f);
    EXPECT_FLOAT_EQ(controller->follow.height, 6.0f);
    EXPECT_FLOAT_EQ(controller->orbit.distance, 20.0f);
    EXPECT_EQ(controller->driver.driverView(), second.eye);
    EXPECT_EQ(controller->follow.Spion(), second.mirrors);
    // The follow view was reset onto the new bus: it aims along that bus's heading (+x).
    EXPECT_NEAR(controller->follow.targetAngle(), 90.0f, 1e-3f);
    // Only the root is repointed, for FlatDistance; the eye and mirrors in this variable are still
    // the first bus's, which is why the checks name the second bus's own.
    bus.root = second.root;
    // The rig begins behind the first bus, 40 m away and facing +z, and eases round to the new
    // heading, so it is given 200 frames to settle.
    Frames(200);
    EXPECT_NEAR(FlatDistance(), 20.0f, 1e-2f);
    EXPECT_NEAR(YawOf(Rig().forward()), 90.0f, 0.5f);

    // A target without a VehicleView: the modes keep their settings; the view is reset onto it.
    eng::GameObject* plain = world.Create("Crate");
    plain->transform().SetPosition(eng::Vec3(-30.0f, 0.0f, 0.0f));
    controller->player = &plain->transform();
    Frame();
    EXPECT_FLOAT_EQ(controller->follow.distance, 20.0f);
    EXPECT_EQ(controller->driver.driverView(), second.eye);
    // The crate has no view settings to hand over, so the distance stays 20; that the last
    // position is already the crate's shows that the view was reset all the same.
    EXPECT_EQ(controller->follow.lastPosition(), plain->transform().position());
}

TEST_F(CameraControllerTest, AnAuthoredPlayerIsKeptAtStart) {
    // Build is not used because its frame would already have run Start. Here player is set first,
    // and a bus that the search could find stands in the scene without replacing it.
    rig = MakeRig();
    bus = MakeBus();
    eng::GameObject* other = world.Create("Showpiece");
    controller = rig->AddComponent<CameraController>();
    controller->player = &other->transform();
    Frame();
    EXPECT_EQ(controller->player, &other->transform());
}

TEST_F(CameraControllerTest, TheOrbitViewKeepsInFrontOfObstaclesOnTheControllersMask) {
    Build();
    // A wall across the road 3 m behind the bus's tail: the orbit starts looking along +z from
    // behind, as the rig faced at activation.
    eng::GameObject* wall = world.Create("Wall");
    wall->transform().SetPosition(eng::Vec3(0.0f, 2.0f, -9.0f));
    wall->SetLayer(8);
    // The wall is 0.5 m thick around z = -9, so its face towards the bus is at -8.75. An orbit at
    // the full 12 m would end beyond it, which is why the checks below ask for less than 8.75 m.
    wall->AddComponent<eng::BoxCollider>()->size = eng::Vec3(30.0f, 8.0f, 0.5f);
    controller->CameraOrbit();
    Frames(2);
    EXPECT_TRUE(controller->orbit.cameraCollisions);
    // Each bit of the mask is a layer: this one leaves out layer 2 and keeps the wall's layer 8.
    EXPECT_EQ(controller->orbit.collisionMask, ~(1 << 2));
    EXPECT_LT(controller->orbit.viewDistance(), 8.75f) << "stopped in front of the wall";
    EXPECT_GT(controller->orbit.viewDistance(), 6.0f) << "the bus's own body does not count";
    EXPECT_GT(Rig().position().z, -8.75f);

    // The controller's settings are the orbit mode's: changed here, they reach it.
    controller->collisionMask = ~((1 << 2) | (1 << 8));
    // With bit 8 cleared too, a single frame brings the view back out to 12 m; the camera does not
    // ease out.
    Frame();
    EXPECT_EQ(controller->orbit.collisionMask, controller->collisionMask);
    EXPECT_NEAR(controller->orbit.viewDistance(), 12.0f, 1e-3f)
        << "the wall's layer no longer counts";
    // The mask counts the wall again, so the full 12 m below can come only from switching the
    // collisions off.
    controller->collisionMask = ~(1 << 2);
    controller->cameraCollisions = false;
    Frame();
    EXPECT_FALSE(controller->orbit.cameraCollisions);
    EXPECT_NEAR(controller->orbit.viewDistance(), 12.0f, 1e-3f);
    EXPECT_EQ(controller->orbit.vehicle(), bus.root->GetComponent<pkg::VehiclePhysics>())
        << "the bus itself is left out of the tests";
}

TEST_F(CameraControllerTest, AModeNumberOutsideTheTableIsOneErrorLineAndTheViewKeepsRunning) {
    Build();
    controller->mode = static_cast<CameraController::Mode>(7);
    Frame();
    // The number lies past the four modes. The controller logs it and falls back to the follow
    // view, and because the mode itself is corrected, the later frames add no second error.
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("camera mode 7 does not exist"));
    EXPECT_EQ(controller->mode, CameraController::Follow);
    Frames(3);
    EXPECT_NEAR(FlatDistance(), 12.0f, 1e-2f);
    EXPECT_EQ(world.ErrorCount(), 1);
}

TEST_F(CameraControllerTest, ADestroyedBusLeavesTheCameraWhereItWas) {
    Build();
    controller->CameraSopir();
    Frames(2);
    eng::Destroy(bus.root);
    Frames(1);
    // Taken after the frame in which the bus goes away, so the comparisons cover the frames that
    // run without a target.
    const eng::Vec3 parked = Rig().position();
    Frames(3);
    EXPECT_EQ(controller->player, nullptr);
    EXPECT_EQ(Rig().position(), parked);
    // The key still moves the mode on from the driver's seat, so a second mode is tried without a
    // bus.
    PressC();
    Frames(2);
    EXPECT_EQ(Rig().position(), parked) << "every mode does nothing without a target";
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(CameraControllerTest, ASceneFileSetsTheModesByFieldNameAndTheModeByName) {
    // CameraLooks and parent refer to other objects by their id. The blocks Follow, Orbit and
    // Driver fill the settings of the mode objects, while cameraCollisions and collisionMask
    // belong to the controller itself.
    world.WriteSceneText("Play", R"({"format": 1, "objects": [
        {"id": 1, "name": "CameraLooks"},
        {"id": 2, "name": "MainCamera", "tag": "MainCamera", "components": [{"type": "CameraController",
         "fields": {"mode": "Orbit", "CameraLooks": 1, "cameraCollisions": false, "collisionMask": 5,
                    "Follow": {"distance": 7.5, "heightDamping": 0.25, "followVelocity": false},
                    "Orbit": {"maxDistance": 30, "minDistance": 4},
                    "Driver": {"fieldOfView": 80}}}]},
        {"id": 3, "name": "Lens", "parent": 2, "components": [{"type": "Camera"}]}]})");
    ASSERT_TRUE(world.scenes().LoadNow("Play"));
    auto* c = world.engine().FindObjectOfType<CameraController>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->mode, CameraController::Orbit);
    EXPECT_EQ(c->CameraLooks, world.Find("CameraLooks"));
    EXPECT_FLOAT_EQ(c->follow.distance, 7.5f);
    EXPECT_FLOAT_EQ(c->follow.heightDamping, 0.25f);
    EXPECT_FALSE(c->follow.followVelocity);
    EXPECT_FLOAT_EQ(c->follow.height, 5.0f) << "unnamed settings keep their defaults";
    EXPECT_FLOAT_EQ(c->orbit.maxDistance, 30.0f);
    EXPECT_FLOAT_EQ(c->orbit.minDistance, 4.0f);
    EXPECT_FLOAT_EQ(c->driver.fieldOfView, 80.0f);
    EXPECT_FALSE(c->orbit.cameraCollisions) << "copied into the orbit mode at activation";
    // The mask 5 is binary 101, that is layers 0 and 2. It was written on the controller and is
    // read here from the orbit mode, with no frame run after the load.
    EXPECT_EQ(c->orbit.collisionMask, 5);
    EXPECT_EQ(world.ErrorCount(), 0);

    // A misspelled setting inside a mode's block is not skipped: the load fails with a single
    // error that names the field, so a typing mistake in a scene file does not pass as a default
    // value.
    world.WriteSceneText("Bad", R"({"format": 1, "objects": [
        {"id": 1, "name": "MainCamera", "components": [{"type": "CameraController",
         "fields": {"Follow": {"distanse": 7}}}]}]})");
    EXPECT_FALSE(world.scenes().LoadNow("Bad"));
    ASSERT_EQ(world.ErrorCount(), 1);
    EXPECT_NE(world.Errors()[0].find("distanse"), std::string::npos) << world.Errors()[0];
}

}  // namespace
}  // namespace trayek::testing

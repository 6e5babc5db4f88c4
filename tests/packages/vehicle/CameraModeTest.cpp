// The driver-view and touch-orbit camera modes as a camera controller runs them: settings from
// the bus, the camera found under the rig, mirrors, field of view, drag, pinch and obstacles.
#include <gtest/gtest.h>

#include <deque>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "packages/vehicle/DriverCameraMode.h"
#include "packages/vehicle/OrbitCameraMode.h"
#include "tests/packages/vehicle/BusTestWorld.h"

namespace pkg::testing {

using namespace eng;
using namespace eng::testing;
namespace {

// Exercises the camera modes by playing the part of the camera controller: tests hand a mode its
// settings, call Initialize, Activate and Reset, and then Step it against a rig and the bus. This
// fixture sets up the bus, an eye point, a mirror set and a rig, and the orbit fixture below adds
// a mode and helpers on top. Most tests feed touches straight into the engine's input and end each
// input frame by hand. One test instead lets the engine run its own frames, so that the user
// interface can claim touches first.
class CameraModes : public ::testing::Test {
  protected:
    void SetUp() override {
        w.AddFlatGround();
        // With this yaw, forward is +x and the rear is toward -x, which the position checks in the
        // tests rely on.
        w.AddBus({}, Vec3(0.0f), math::Euler(0.0f, 90.0f, 0.0f));  // facing +x
        GameObject& bus = w.bus->gameObject();
        eye = GameObject::Create("CameraSopir");
        eye->transform().SetParent(&bus.transform(), false);
        eye->transform().SetLocalPositionAndRotation(Vec3(-0.6f, 2.3f, 5.2f),
                                                     math::Euler(8.0f, 0.0f, 0.0f));
        mirrors = GameObject::Create("SpionSet");
        mirrors->transform().SetParent(&bus.transform(), false);
        // The mirrors start hidden, so a test that finds them shown knows that the mode switched
        // them on.
        mirrors->SetActive(false);
        rig = GameObject::Create("MainCamera");
        GameObject* lens = GameObject::Create("Lens");
        lens->transform().SetParent(&rig->transform(), false);
        // The camera sits on a child, not on the rig itself, so a mode has to search below the rig
        // to find it.
        camera = lens->AddComponent<Camera>();
        view.driverView = &eye->transform();
        view.mirrors = mirrors;
        view.viewDistance = 12.0f;
        w.Settle(1.0f);
    }
    Transform& Rig() { return rig->transform(); }
    Transform* Bus() { return &w.bus->transform(); }
    InputState& In() { return w.engine().input(); }
    // Closes the input frame by hand with a 60 Hz step, since these tests call Step directly. Call
    // it before feeding new touches, so that each Step sees one frame's movement.
    void NewFrame() { In().EndFrame(1.0f / 60.0f); }

    BusTestWorld w;
    GameObject *eye = nullptr, *mirrors = nullptr, *rig = nullptr;
    Camera* camera = nullptr;
    VehicleViewConfig view;
};

TEST_F(CameraModes, DriverViewSitsAtTheEyePointWithWideViewAndMirrors) {
    DriverCameraMode driver;
    driver.SetViewConfig(view);
    driver.Initialize(Rig());
    EXPECT_EQ(driver.camera(), camera);
    driver.Activate(Rig(), Bus());
    driver.Reset(Rig(), Bus());
    EXPECT_TRUE(mirrors->activeSelf());
    driver.Step(Rig(), Bus());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 85.0f);
    EXPECT_LT(glm::length(Rig().position() - eye->transform().position()), 1e-4f);
    EXPECT_LT(math::Angle(Rig().rotation(), eye->transform().rotation()), 0.01f);
    // It rides along as the bus moves.
    const Vec3 before = Rig().position();
    w.bus->SetThrottleInput(1.0f);
    // Nothing steps the mode during this run, so the rig stays behind while the bus drives off.
    // The Step that follows has to catch up in one go.
    w.Run(3.0f);
    driver.Step(Rig(), Bus());
    EXPECT_GT(Rig().position().x - before.x, 2.0f);
    EXPECT_LT(glm::length(Rig().position() - eye->transform().position()), 1e-4f);
}

TEST_F(CameraModes, DriverViewWithoutEyePointUsesTheBusRootAndWithoutTargetDoesNothing) {
    DriverCameraMode driver;
    // An empty config names neither an eye point nor mirrors, so the mode must fall back to the
    // bus root and leave the mirrors hidden.
    VehicleViewConfig bare;
    driver.SetViewConfig(bare);
    driver.Initialize(Rig());
    driver.Activate(Rig(), Bus());
    EXPECT_FALSE(mirrors->activeSelf());
    driver.Step(Rig(), Bus());
    EXPECT_LT(glm::length(Rig().position() - Bus()->position()), 1e-4f);

    Rig().SetPosition(Vec3(100.0f, 50.0f, 0.0f));
    // An unusual field of view serves as a marker: the mode would overwrite it if it did any work
    // without a target.
    camera->fieldOfView = 33.0f;
    driver.Step(Rig(), nullptr);
    EXPECT_EQ(Rig().position(), Vec3(100.0f, 50.0f, 0.0f));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 33.0f);
}

TEST_F(CameraModes, DriverViewForgetsAnEyePointThatWasDestroyed) {
    DriverCameraMode driver;
    driver.SetViewConfig(view);
    driver.Initialize(Rig());
    Destroy(eye);
    // The short run gives the engine frames in which to carry out the destruction before the mode
    // is asked for its eye point.
    w.Run(0.05f);
    EXPECT_EQ(driver.driverView(), nullptr);
    // Stepping after the eye point has gone must use the bus root, just as if none had been
    // configured.
    driver.Step(Rig(), Bus());
    EXPECT_LT(glm::length(Rig().position() - Bus()->position()), 1e-4f);
}

class OrbitMode : public CameraModes {
  protected:
    // The rig is turned before the mode is activated and reset because the orbit takes its
    // starting yaw and pitch from the rig. The mirrors are switched on first so that a test can
    // see the mode hide them.
    void Start(float yaw = 0.0f, float pitch = 20.0f) {
        mirrors->SetActive(true);
        Rig().SetRotation(math::Euler(pitch, yaw, 0.0f));
        orbit.SetViewConfig(view);
        orbit.Initialize(Rig());
        orbit.Activate(Rig(), Bus());
        orbit.Reset(Rig(), Bus());
    }
    void Frame() { orbit.Step(Rig(), Bus()); }
    // The point the camera circles: the bus position raised straight up by the pivot height.
    // Camera distances are measured from here, not from the bus origin.
    Vec3 Pivot() { return Bus()->position() + Vec3(0.0f, orbit.pivotHeight, 0.0f); }
    OrbitCameraMode orbit;
};

TEST_F(OrbitMode, StartsFromTheRigsAnglesAtTheBusDistanceLookingAtTheBus) {
    Start(30.0f, 20.0f);
    EXPECT_FALSE(mirrors->activeSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_EQ(orbit.vehicle(), w.bus);
    EXPECT_NEAR(orbit.yaw(), 30.0f, 1e-3f);
    EXPECT_NEAR(orbit.pitch(), 20.0f, 1e-3f);
    NewFrame();
    Frame();
    // The 12 m comes from the view distance in the config, not from a default of the mode.
    EXPECT_NEAR(glm::length(Rig().position() - Pivot()), 12.0f, 1e-3f);
    const Vec3 toBus = glm::normalize(Pivot() - Rig().position());
    EXPECT_LT(math::Angle(Rig().forward(), toBus), 0.05f);
    EXPECT_GT(Rig().position().y, Pivot().y);  // looking down on it
}

TEST_F(OrbitMode, OneFingerDragTurnsAroundTheBusAndPitchStaysWithinItsLimits) {
    Start(0.0f, 20.0f);
    NewFrame();
    // The finger goes down in a frame of its own, so the next frame holds a pure 100 px move and
    // the yaw can be checked exactly.
    In().TouchDown(3, Vec2(600, 300));
    Frame();
    NewFrame();
    In().TouchMove(3, Vec2(700, 300));  // 100 px to the right
    Frame();
    EXPECT_NEAR(orbit.yaw(), 100.0f * orbit.orbitSpeed, 1e-3f);
    EXPECT_NEAR(glm::length(Rig().position() - Pivot()), 12.0f, 1e-3f);
    for (int i = 0; i < 20; ++i) {
        NewFrame();
        // The finger travels from y = 300 down to -1700, far more than needed, so the pitch must
        // run into its upper limit and stay there.
        In().TouchMove(3, Vec2(700, 300 - 100.0f * static_cast<float>(i + 1)));
        Frame();
    }
    EXPECT_FLOAT_EQ(orbit.pitch(), orbit.maxPitch);
    for (int i = 0; i < 40; ++i) {
        NewFrame();
        // The way back is 4000 px, twice as long, so it crosses the whole pitch range and reaches
        // the lower limit. Positions beyond the screen edge do no harm here, as just the movement
        // counts.
        In().TouchMove(3, Vec2(700, -1700 + 100.0f * static_cast<float>(i + 1)));
        Frame();
    }
    EXPECT_FLOAT_EQ(orbit.pitch(), orbit.minPitch);
}

TEST_F(OrbitMode, TwoFingerPinchChangesTheDistanceBetweenThreeAndFifty) {
    Start();
    NewFrame();
    In().TouchDown(1, Vec2(500, 300));
    In().TouchDown(2, Vec2(700, 300));
    Frame();
    NewFrame();
    // The span grows from 200 to 400 px, so the distance becomes 12 * 200 / 400 = 6 m.
    In().TouchMove(1, Vec2(400, 300));
    In().TouchMove(2, Vec2(800, 300));  // the fingers spread to twice the span
    Frame();
    EXPECT_NEAR(orbit.distance, 6.0f, 1e-3f);
    for (int i = 0; i < 5; ++i) {
        NewFrame();
        // Spans of 600, 680, 760 and 840 px bring 6 m down to 4, 3.53, 3.16 and then 2.86, which
        // is held at the lower limit of 3.
        In().TouchMove(1, Vec2(300 - 40.0f * i, 300));
        In().TouchMove(2, Vec2(900 + 40.0f * i, 300));
        Frame();
    }
    EXPECT_FLOAT_EQ(orbit.distance, 3.0f);
    for (int i = 0; i < 8; ++i) {
        NewFrame();
        // The fingers close in from a span of 920 px to 100, 66.7 and 50 px, taking 3 m to 27.6,
        // 41.4 and then past 50, where the upper limit holds it.
        In().TouchMove(1, Vec2(640 - 100.0f / (i + 2), 300));
        In().TouchMove(2, Vec2(640 + 100.0f / (i + 2), 300));
        Frame();
    }
    EXPECT_FLOAT_EQ(orbit.distance, 50.0f);
    EXPECT_NEAR(glm::length(Rig().position() - Pivot()), 50.0f, 1e-3f);
}

TEST_F(OrbitMode, TouchesThatBeganOverAControlNeitherOrbitNorZoom) {
    // The steering wheel sits in the lower-left corner of the screen.
    orbit.isOverControl = [](const Touch& t) { return t.position.x < 300 && t.position.y < 300; };
    Start();
    NewFrame();
    In().TouchDown(5, Vec2(150, 150));
    Frame();
    for (int i = 1; i <= 10; ++i) {  // the finger turns the wheel and wanders off it
        NewFrame();
        // The finger ends at (750, 450), well outside the corner. What counts is where the touch
        // began, so leaving the control must not turn it into an orbit drag.
        In().TouchMove(5, Vec2(150 + 60.0f * i, 150 + 30.0f * i));
        Frame();
    }
    EXPECT_NEAR(orbit.yaw(), 0.0f, 1e-3f);
    EXPECT_NEAR(orbit.pitch(), 20.0f, 1e-3f);
    // A second finger elsewhere orbits on its own, not as a pinch with the wheel finger.
    NewFrame();
    In().TouchDown(6, Vec2(900, 400));
    Frame();
    NewFrame();
    In().TouchMove(6, Vec2(950, 400));
    Frame();
    // Exactly 50 px of drag must show up. If the wheel finger were counted too, there would be two
    // touches and the distance would change instead.
    EXPECT_NEAR(orbit.yaw(), 50.0f * orbit.orbitSpeed, 1e-3f);
    EXPECT_NEAR(orbit.distance, 12.0f, 1e-3f);
    // Once lifted, the same finger id is free again.
    NewFrame();
    In().TouchUp(5);
    In().TouchUp(6);
    Frame();
    NewFrame();
    // Finger 5 now lands outside the corner. If the mode still remembered it as a control touch,
    // the yaw would stay at 50 px worth instead of growing to 150.
    In().TouchDown(5, Vec2(900, 400));
    Frame();
    NewFrame();
    In().TouchMove(5, Vec2(1000, 400));
    Frame();
    EXPECT_NEAR(orbit.yaw(), 150.0f * orbit.orbitSpeed, 1e-3f);
}

TEST_F(OrbitMode, CameraStaysInFrontOfAWallButNotOfTheBusItself) {
    // The bus faces +x; with yaw 90 the camera sits behind it, toward -x.
    GameObject* tail = GameObject::Create("Ladder");
    tail->transform().SetParent(&w.bus->transform(), false);
    // This box is a child of the bus and spans 7 to 8 m behind its origin, nearer than the wall.
    // If the bus's own colliders counted as obstacles, the view would be cut short here first.
    tail->transform().SetLocalPosition(Vec3(0.0f, 2.0f, -7.5f));
    tail->AddComponent<BoxCollider>()->size = Vec3(2.0f, 2.0f, 1.0f);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition(Vec3(-9.0f, 5.0f, 0.0f));
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = Vec3(0.5f, 10.0f, 20.0f);
    // The new colliders need some frames in the running engine before the camera's obstacle check
    // is tried.
    w.Run(0.1f);
    Start(90.0f, 0.0f);
    NewFrame();
    Frame();
    // The wall's near face is 8.75 m behind the pivot.
    EXPECT_NEAR(orbit.viewDistance(), 8.75f - orbit.collisionPadding, 0.05f);
    EXPECT_GT(Rig().position().x, -8.75f);
    orbit.cameraCollisions = false;
    Frame();
    EXPECT_NEAR(orbit.viewDistance(), 12.0f, 1e-3f);
    // Without the wall only the bus's own parts are behind it: full distance.
    orbit.cameraCollisions = true;
    Destroy(wall);
    w.Run(0.1f);
    NewFrame();
    Frame();
    EXPECT_NEAR(orbit.viewDistance(), 12.0f, 1e-3f);
    // Layers left out of the mask do not count either.
    GameObject* glass = GameObject::Create("Glass");
    glass->SetLayer(9);
    glass->transform().SetPosition(Vec3(-9.0f, 5.0f, 0.0f));
    glass->AddComponent<BoxCollider>()->size = Vec3(0.5f, 10.0f, 20.0f);
    // The glass stands exactly where the wall stood, so clearing bit 9 of the mask is the only
    // reason it does not shorten the view.
    orbit.collisionMask = ~(1 << 9);
    w.Run(0.1f);
    NewFrame();
    Frame();
    EXPECT_NEAR(orbit.viewDistance(), 12.0f, 1e-3f);
}

// Feeds one queued input change per frame where the platform does, before the UI reads it.
class ScriptedInput : public System {
  public:
    explicit ScriptedInput(Engine& engine) : engine_(engine) {}
    FrameStages stages() const override { return {FrameStage::PlatformEvents}; }
    void RunStage(FrameStage) override {
        // An empty queue leaves the input as it is, so fingers already down stay down. Otherwise
        // one entry runs per frame, and an entry's place in the queue is the frame in which it
        // happens.
        if (queue.empty()) return;
        queue.front()(engine_.input());
        queue.pop_front();
    }
    std::deque<std::function<void(InputState&)>> queue;

  private:
    Engine& engine_;
};

// Runs a mode after every other per-frame step, as the driving camera does.
class ModeRunner : public Component {
  public:
    VehicleCameraMode* mode = nullptr;
    Transform* target = nullptr;
    // LateUpdate comes after the UI has read this frame's touches, so the mode can ask which of
    // them belong to a control. The mode must be set before the first frame; the target may be
    // null.
    void LateUpdate() override { mode->Step(transform(), target); }
};

TEST_F(OrbitMode, TheUiDecidesWhichTouchesAreOverControlsWhenNoOneElseDoes) {
    RegisterUiTypes();
    In().SetScreenSize(1280, 720);
    w.engine().AddSystem(std::make_unique<UiSystem>(w.engine()));
    auto* script = w.engine().AddSystem(std::make_unique<ScriptedInput>(w.engine()));
    GameObject* canvas = GameObject::Create("Canvas");
    // With constant pixel size, canvas units equal screen pixels, so touch positions can be
    // compared directly with the rectangle below.
    canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* wheel = GameObject::Create("Setir");
    wheel->transform().SetParent(&canvas->transform(), false);
    auto* rect = wheel->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({150, 150});
    // Centred on (150, 150) from the lower-left corner, the image covers 25 to 275 px on both
    // axes, so the first finger lands in its middle.
    rect->SetSizeDelta({250, 250});
    wheel->AddComponent<UiImage>();

    Start();
    auto* runner = rig->AddComponent<ModeRunner>();
    // The runner is added after Start, so the mode has its settings and starting angles before a
    // frame steps it.
    runner->mode = &orbit;
    runner->target = Bus();
    // A finger on the wheel, dragged far across the screen: the view does not move.
    script->queue.push_back([](InputState& in) { in.TouchDown(1, {150, 150}); });
    for (int i = 1; i <= 8; ++i)
        script->queue.push_back([i](InputState& in) {
            in.TouchMove(1, {150.0f + 100.0f * i, 150});
        });
    // A finger on the open road turns it.
    script->queue.push_back([](InputState& in) { in.TouchDown(2, {900, 500}); });
    script->queue.push_back([](InputState& in) { in.TouchMove(2, {1000, 500}); });
    // One touch-down and eight moves use up nine frames and carry the finger to x = 950, still
    // without any turn of the view.
    w.world.StepFrames(9);
    EXPECT_NEAR(orbit.yaw(), 0.0f, 1e-3f);
    // The next two frames put down and move the second finger, and the third runs with an empty
    // queue. The first finger is still down, so an unchanged distance shows that the pair was not
    // taken for a pinch.
    w.world.StepFrames(3);
    EXPECT_NEAR(orbit.yaw(), 100.0f * orbit.orbitSpeed, 1e-3f);
    EXPECT_NEAR(orbit.distance, 12.0f, 1e-3f);
}

TEST_F(OrbitMode, WithoutTargetTheStepLeavesTheRigAlone) {
    Start();
    // A position the orbit would not choose by itself makes any movement by the mode visible.
    Rig().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    orbit.Step(Rig(), nullptr);
    EXPECT_EQ(Rig().position(), Vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(OrbitMode, MouseWheelZoomsOnTheDesktop) {
    Start();
    NewFrame();
    In().AddScroll(2.0f);
    Frame();
    // Zoom is proportional to the current distance: with a scroll factor of 0.1, two notches would
    // give 12 * 0.8 = 9.6 m.
    EXPECT_NEAR(orbit.distance, 12.0f * (1.0f - 2.0f * orbit.scrollZoom), 1e-3f);
}

}  // namespace
}  // namespace pkg::testing

// The camera tests' world.
#include "tests/game/camera/CameraFixture.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/GameTypes.h"
#include "game/frontend/VehicleView.h"
#include "packages/vehicle/BusChassis.h"
#include "packages/vehicle/RegisterVehicleTypes.h"

namespace trayek::testing {

// Moves the queue into a local before running it, so a change that pushes to pending while the
// loop runs is kept for the next frame instead of growing the vector being walked. The changes run
// in the order they were queued.
void InputFeeder::RunStage(eng::FrameStage) {
    auto now = std::move(pending);
    pending.clear();
    for (auto& change : now) change(engine_.input());
}

// The time is advanced before the path is called, so the first update passes one frame's delta and
// not 0; MakeMovingTarget covers time 0 itself.
void PathMover::Update() {
    time_ += eng::Time::deltaTime();
    if (path) path(transform(), time_);
}

CameraTest::CameraTest() {
    eng::RegisterEngineTypes();
    pkg::RegisterVehicleTypes();
    RegisterGameTypes();
    engine().input().SetScreenSize(1280, 720);
    feeder = engine().AddSystem(std::make_unique<InputFeeder>(engine()));
    physics = engine().AddSystem(std::make_unique<eng::PhysicsSystem>(engine()));
    ui = engine().AddSystem(std::make_unique<eng::UiSystem>(engine()));
    auto backend = std::make_unique<eng::NullRenderBackend>();
    // The raw pointer is taken before the backend is moved into the render system, which then owns
    // it; recorder is valid only as long as that system keeps its backend.
    recorder = backend.get();
    render = engine().AddSystem(std::make_unique<eng::RenderSystem>(engine(), std::move(backend)));
    eng::GameObject* ground = world.Create("Ground");
    auto* box = ground->AddComponent<eng::BoxCollider>();
    box->size = eng::Vec3(400.0f, 2.0f, 400.0f);
    // The box is 2 high and centred at -1, so its top face lies at y = -1 + 2 / 2 = 0, the height
    // the tests treat as ground.
    box->center = eng::Vec3(0.0f, -1.0f, 0.0f);
}

CameraTest::~CameraTest() = default;

void CameraTest::Frame(const std::function<void(eng::InputState&)>& input) {
    if (input) feeder->pending.push_back(input);
    world.StepFrames(1);
}

void CameraTest::PressC() {
    Frame([](eng::InputState& in) { in.SetKey(99, true); });
    // The release is only queued here and runs at the start of the next frame, ahead of any input
    // passed to that Frame call.
    feeder->pending.push_back([](eng::InputState& in) { in.SetKey(99, false); });
}

eng::GameObject* CameraTest::MakeRig(const std::string& name) {
    eng::GameObject* rig = world.Create(name);
    rig->SetTag("MainCamera");
    eng::GameObject* lensObject = world.Create("Lens");
    lensObject->transform().SetParent(&rig->transform(), false);
    // A later MakeRig replaces this pointer, so lens() gives the camera of the latest rig.
    lens_ = lensObject->AddComponent<eng::Camera>();
    return rig;
}

CameraBus CameraTest::MakeBus(eng::Vec3 position, float yaw, float viewDistance, float viewHeight) {
    CameraBus bus;
    bus.root = pkg::BuildBusChassis();
    // The root starts 0.02 above the requested position, so a test that needs the bus's exact
    // place should read it from the root's transform.
    bus.root->transform().SetPositionAndRotation(position + eng::Vec3(0.0f, 0.02f, 0.0f),
                                                 eng::math::Euler(0.0f, yaw, 0.0f));
    eng::GameObject* eye = world.Create("CameraSopir");
    eye->transform().SetParent(&bus.root->transform(), false);
    eye->transform().SetLocalPositionAndRotation(eng::Vec3(-0.6f, 2.4f, 5.0f),
                                                 eng::math::Euler(6.0f, 0.0f, 0.0f));
    bus.eye = &eye->transform();
    bus.mirrors = world.Create("SpionSet");
    bus.mirrors->transform().SetParent(&bus.root->transform(), false);
    bus.view = bus.root->AddComponent<VehicleView>();
    bus.view->driverView = bus.eye;
    bus.view->Spion = bus.mirrors;
    bus.view->viewDistance = viewDistance;
    bus.view->viewHeight = viewHeight;
    bus.mirrors->SetActive(false);  // as the view hides them when the bus is created
    return bus;
}

eng::GameObject* CameraTest::MakeMovingTarget(
    const std::function<void(eng::Transform&, float)>& path, const std::string& name) {
    eng::GameObject* o = world.Create(name);
    o->AddComponent<PathMover>()->path = path;
    // Puts the object at its start before any frame has run. Here the path must be callable, since
    // an empty std::function throws when called, while PathMover skips an empty one.
    path(o->transform(), 0.0f);
    return o;
}

eng::UiImage* CameraTest::MakeButton(eng::Vec2 center, eng::Vec2 size) {
    // The first button creates the canvas and later ones share it.
    if (!canvas_) {
        auto* canvas = world.Create("Canvas")->AddComponent<eng::Canvas>();
        canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
        canvas_ = &canvas->gameObject();
    }
    eng::GameObject* o = world.Create("Button");
    o->transform().SetParent(&canvas_->transform(), false);
    auto* rt = o->AddComponent<eng::RectTransform>();
    // With both anchors at the corner and the pivot in the middle, the anchored position is the
    // button's centre: centre (200, 200) and size (200, 200) cover 100 to 300 on both axes.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(center);
    rt->SetSizeDelta(size);
    auto* image = o->AddComponent<eng::UiImage>();
    image->raycastTarget = true;
    return image;
}

::testing::AssertionResult SameRotation(const eng::Quat& a, const eng::Quat& b, float degrees) {
    const float angle = eng::math::Angle(a, b);
    // A NaN angle fails this comparison and so is reported as a difference.
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the rotations differ by " << angle << " degrees";
}

float YawOf(const eng::Vec3& direction) {
    // With x as the first argument the angle runs from +z toward +x: (1, 0, 0) gives 90, and (-1,
    // 0, 0) gives -90, wrapped to 270. The y component is ignored.
    return eng::math::WrapAngle360(std::atan2(direction.x, direction.z) * eng::math::kRad2Deg);
}

}  // namespace trayek::testing

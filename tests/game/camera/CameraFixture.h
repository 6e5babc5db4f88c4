// The camera tests' world: a headless engine with real physics, the UI event system and the
// recording render backend, input fed at the start of each frame as the platform feeds it, a
// camera rig, a bus with its view parts, and a mover that drives a plain target along a path.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/common/HeadlessWorld.h"

namespace eng {
class Camera;
class UiImage;
}  // namespace eng

namespace trayek {
class CameraController;
class VehicleView;
}  // namespace trayek

namespace trayek::testing {

/// Runs queued input changes in the platform's place of the frame (before the UI reads them), so
/// that key presses and finger movements are seen as this frame's.
class InputFeeder : public eng::System {
  public:
    explicit InputFeeder(eng::Engine& engine) : engine_(engine) {}
    eng::FrameStages stages() const override { return {eng::FrameStage::PlatformEvents}; }
    void RunStage(eng::FrameStage stage) override;
    std::vector<std::function<void(eng::InputState&)>> pending;

  private:
    eng::Engine& engine_;
};

/// Moves its object each frame (in Update, before the cameras) to path(time since start).
class PathMover : public eng::Component {
  public:
    std::function<void(eng::Transform&, float)> path;
    void Update() override;

  private:
    float time_ = 0.0f;
};

/// A bus built by MakeBus.
struct CameraBus {
    eng::GameObject* root = nullptr;
    VehicleView* view = nullptr;
    eng::Transform* eye = nullptr;       // "CameraSopir"
    eng::GameObject* mirrors = nullptr;  // "SpionSet"
};

class CameraTest : public ::testing::Test {
  protected:
    CameraTest();
    ~CameraTest() override;

    eng::Engine& engine() { return world.engine(); }
    /// One frame; `input` runs at its start, where the platform would deliver events.
    void Frame(const std::function<void(eng::InputState&)>& input = {});
    void Frames(int count) { world.StepFrames(count); }
    /// One frame in which the C key goes down (and is let go again before the next).
    void PressC();

    /// The rig "MainCamera" with its camera on a child "Lens".
    eng::GameObject* MakeRig(const std::string& name = "MainCamera");
    /// The real bus chassis (tagged "Player") on the ground, with its VehicleView, eye point and
    /// mirror set (hidden, as the view hides it).
    CameraBus MakeBus(eng::Vec3 position = eng::Vec3(0.0f), float yaw = 0.0f,
                      float viewDistance = 12.0f, float viewHeight = 4.0f);
    /// A plain object moved along `path` each frame.
    eng::GameObject* MakeMovingTarget(const std::function<void(eng::Transform&, float)>& path,
                                      const std::string& name = "Target");
    /// A screen canvas with an image that takes pointers, centred at `center` (pixels).
    eng::UiImage* MakeButton(eng::Vec2 center, eng::Vec2 size);

    eng::Camera* lens() const { return lens_; }
    const eng::FrameRecord& lastFrame() const { return recorder->lastFrame(); }

    eng::testing::HeadlessWorld world;
    eng::PhysicsSystem* physics = nullptr;
    eng::UiSystem* ui = nullptr;
    eng::RenderSystem* render = nullptr;
    eng::NullRenderBackend* recorder = nullptr;
    InputFeeder* feeder = nullptr;

  private:
    eng::Camera* lens_ = nullptr;
    eng::GameObject* canvas_ = nullptr;
};

/// Two rotations are the same turn (q and -q included).
::testing::AssertionResult SameRotation(const eng::Quat& a, const eng::Quat& b,
                                        float degrees = 0.01f);
/// The yaw of a direction seen from above, degrees in [0, 360).
float YawOf(const eng::Vec3& direction);

}  // namespace trayek::testing

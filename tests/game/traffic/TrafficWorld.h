// The traffic tests' world: a headless engine with real physics, the recording audio backend and
// a settings store on a temporary file; a flat road, pools "Car1" to "Car20" of a car template on
// the car motor, a stand-in bus, the trip controller with its traffic side, and traffic paths.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Template.h"
#include "engine/store/SettingsStore.h"
#include "game/common/LajurTraffic.h"
#include "tests/common/HeadlessWorld.h"

namespace eng {
class Rigidbody;
}

namespace trayek {
class CarAIController;
class GameManager;
class RecyclerManager;
class TrafficManager;
}  // namespace trayek

namespace trayek::testing {

/// Keeps its body's velocity at `factor` times the velocity of `target` (a vehicle pacing one).
class Pacer : public eng::Component {
  public:
    eng::Rigidbody* target = nullptr;
    float factor = 1.0f;
    eng::Vec3 fixedVelocity{0.0f};  // used while there is no target
    void FixedUpdate() override;
    static void Register();
};

class TrafficTest : public ::testing::Test {
  protected:
    static constexpr int kCarLayer = 15;  // the layer the spawners test for free spots

    TrafficTest();
    ~TrafficTest() override;

    eng::Engine& engine() { return world.engine(); }
    /// Frames of exactly one physics step each.
    void Steps(int count);
    void Seconds(float seconds);

    // ---- building ----
    /// A static slab whose top face lies at y = 0, centred on `center` (x, z).
    eng::GameObject* Road(eng::Vec3 center = eng::Vec3(0.0f), float extent = 1200.0f);
    /// The car template: tagged "Car" on the car layer, a 1.8 x 1.4 x 4.2 body box and the car
    /// motor with its default body and wheels.
    std::shared_ptr<eng::Template> CarTemplate(const std::string& name = "Sedan");
    /// The scene's pool manager with pools "Car1" ... "Car20" of the car template.
    RecyclerManager* CarPools(int perLabel = 4);
    /// A stand-in bus tagged "Player" at `at` (no collider: nothing runs into it).
    eng::GameObject* Bus(eng::Vec3 at);
    /// The trip controller, tagged "GameController", with this traffic side.
    GameManager* TripController(LajurTraffic side);
    /// A traffic path through `points`; `running` lets its start routine spawn by itself.
    TrafficManager* Path(const std::vector<eng::Vec3>& points, int lanes, bool loop,
                         bool running = false, float spacing = 3.0f);
    /// A car handed out by `path` at lane and column, as a spawn pass does it, with this speed.
    CarAIController* CarOn(TrafficManager* path, int lane, int column, float speed);
    /// A floating box with a body and no gravity, tagged `tag`, centred 1 above `at`; it paces
    /// `target` at `factor` of its velocity when one is given.
    eng::GameObject* Vehicle(const std::string& tag, eng::Vec3 at, eng::Rigidbody* target,
                             float factor);

    // ---- reading ----
    /// Horizontal distance from `p` to the lane's polyline (closed when the path loops).
    static float DistanceToLane(const TrafficManager& path, int lane, eng::Vec3 p);
    /// Whether the car is back in its pool: switched off and stored.
    static bool InPool(const eng::GameObject* car);
    /// Every car of the pools that is out on the road now.
    std::vector<CarAIController*> Drivers();

    static std::vector<eng::Vec3> Line(eng::Vec3 from, eng::Vec3 step, int count);
    /// Points on a circle, counter-clockwise seen from above (left turns) unless `clockwise`.
    static std::vector<eng::Vec3> Circle(eng::Vec3 center, float radius, int count,
                                         bool clockwise = false);

    eng::testing::HeadlessWorld world;
    std::unique_ptr<eng::SettingsStore> store;
    eng::PhysicsSystem* physics = nullptr;
    eng::AudioSystem* audio = nullptr;
    RecyclerManager* pools = nullptr;
    std::shared_ptr<eng::Template> carTemplate;
};

}  // namespace trayek::testing

// One physics step of a driving scene's traffic: 200 cars driven by the car motor on a terrain
// tile's heightfield with a ring road over it, each steered round its lane as the traffic driver
// steers along a path. Target: under 2 ms per step. Every car must stay on its wheels and on the
// road for the whole run: the "cars_off_their_wheels" counter must read 0, or the figure is of
// another scene (cars tumbling off the tile touch nothing and cost less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "packages/carmotor/CarMotor.h"

namespace {

using namespace eng;
using namespace pkg;

constexpr float kTile = 3000.0f;  // a terrain tile: 3 km square, 1025 x 1025 heights
constexpr int kGrid = 1025;
constexpr float kCentre = 1500.0f;     // the ring road's centre, x and z
constexpr float kRingRadius = 600.0f;  // of the road's middle: a lap is 3.8 km
constexpr float kRoadWidth = 14.0f;    // four 3.5 m lanes
constexpr float kLaneWidth = 3.5f;
constexpr int kCars = 200;
constexpr float kPi = 3.14159265358979f;

float GroundHeight(float x, float z) {
    return 6.0f + 4.0f * std::sin(x * 0.004f) * std::cos(z * 0.003f);
}

void AddTerrain(Engine& engine) {
    std::vector<float> heights(kGrid * kGrid);
    for (int row = 0; row < kGrid; ++row)
        for (int col = 0; col < kGrid; ++col)
            heights[row * kGrid + col] =
                GroundHeight(col * kTile / (kGrid - 1), row * kTile / (kGrid - 1)) / 150.0f;
    GameObject* ground = engine.CreateObject("Terrain");
    ground->AddComponent<TerrainCollider>()->SetHeights(kGrid, kGrid, std::move(heights),
                                                        Vec3(kTile, 150.0f, kTile));
}

// A ring of four lanes, 15 cm above the ground, in segments of one degree.
void AddRoad(Engine& engine) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->SetName("Road");
    constexpr int kSegments = 360;
    for (int i = 0; i <= kSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        for (float r : {kRingRadius - kRoadWidth * 0.5f, kRingRadius + kRoadWidth * 0.5f}) {
            const float x = kCentre + r * std::cos(a), z = kCentre + r * std::sin(a);
            mesh->vertices.push_back({x, GroundHeight(x, z) + 0.15f, z});
        }
    }
    for (uint32_t i = 0; i < kSegments; ++i) {
        uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh->indices.insert(mesh->indices.end(), {a, b, c, b, d, c});
    }
    engine.CreateObject("Road")->AddComponent<MeshCollider>()->sharedMesh = mesh;
}

// Where a vehicle drives: the radius of its lane and the way round it goes.
struct Lane {
    float radius = kRingRadius;
    bool anticlockwise = true;  // seen from above: angle increasing from +x toward +z
};

Lane LaneOf(int lane) {
    // The two inner lanes go one way, the two outer ones the other.
    return {kRingRadius - 1.5f * kLaneWidth + kLaneWidth * static_cast<float>(lane), lane >= 2};
}

// A pose on a lane at an angle round the ring, facing along it.
void PlaceOnLane(Transform& t, const Lane& lane, float angle, float lift) {
    const float x = kCentre + lane.radius * std::cos(angle);
    const float z = kCentre + lane.radius * std::sin(angle);
    const float dx = lane.anticlockwise ? -std::sin(angle) : std::sin(angle);
    const float dz = lane.anticlockwise ? std::cos(angle) : -std::cos(angle);
    const float yaw = std::atan2(dx, dz) * 180.0f / kPi;
    t.SetPositionAndRotation(Vec3(x, GroundHeight(x, z) + lift, z), math::Euler(0.0f, yaw, 0.0f));
}

// Pure pursuit of a point 15 m ahead on the lane: the front-wheel angle, degrees, positive right.
float SteerAngle(const Transform& t, const Lane& lane, float wheelBase) {
    const Vec3 p = t.position();
    const float angle = std::atan2(p.z - kCentre, p.x - kCentre);
    constexpr float kLookAhead = 15.0f;
    const float ahead = angle + (lane.anticlockwise ? 1.0f : -1.0f) * kLookAhead / lane.radius;
    const Vec3 goal(kCentre + lane.radius * std::cos(ahead), p.y,
                    kCentre + lane.radius * std::sin(ahead));
    const Vec3 f = t.forward();
    const Vec3 to = goal - p;
    // Signed angle from the heading to the goal about +y; a turn to the right is positive.
    const float alpha = std::atan2(f.z * to.x - f.x * to.z, f.x * to.x + f.z * to.z);
    const float steer = std::atan(2.0f * wheelBase * std::sin(alpha) / glm::length(to));
    return std::clamp(steer * 180.0f / kPi, -30.0f, 30.0f);
}

// A vehicle is off its wheels once it has tipped, left the road or lost the ground under most
// of its wheels.
bool OffItsWheels(const Transform& t, const std::vector<WheelCollider*>& wheels) {
    const Vec3 p = t.position();
    const float fromCentre = std::hypot(p.x - kCentre, p.z - kCentre);
    if (t.up().y < 0.8f || std::abs(fromCentre - kRingRadius) > kRoadWidth * 0.5f) return true;
    int grounded = 0;
    for (const WheelCollider* w : wheels) grounded += w->isGrounded();
    return grounded * 2 < static_cast<int>(wheels.size());
}

// A traffic car as the spawner makes one: a body box, the motor brings its body and wheels.
CarMotor* AddCar(Engine& engine, int index) {
    const int lane = index % 4;
    const int slot = index / 4;  // 50 to a lane, 75 m apart
    GameObject* car = engine.CreateObject("Car");
    car->SetTag("Car");
    PlaceOnLane(car->transform(), LaneOf(lane),
                2.0f * kPi * (static_cast<float>(slot) + 0.25f * static_cast<float>(lane)) /
                    static_cast<float>(kCars / 4),
                0.5f);
    auto* box = car->AddComponent<BoxCollider>();
    box->size = Vec3(1.8f, 1.4f, 4.2f);
    box->center = Vec3(0.0f, 0.9f, 0.0f);
    auto* motor = car->AddComponent<CarMotor>();
    motor->topSpeed = 12.0f;
    return motor;
}

// The player's bus. packages/vehicle builds the real one (bench_vehicle measures it); this
// stand-in has its weight and wheels so that the step can be measured with a bus here too.
GameObject* AddPlayerBus(Engine& engine, std::vector<WheelCollider*>& wheels) {
    GameObject* bus = engine.CreateObject("Bus");
    bus->SetTag("Player");
    // Half way between two cars of the outer lane.
    PlaceOnLane(bus->transform(), LaneOf(3), 2.0f * kPi * 1.25f / (kCars / 4), 0.3f);
    auto* box = bus->AddComponent<BoxCollider>();
    box->size = Vec3(2.5f, 2.8f, 12.0f);
    box->center = Vec3(0.0f, 2.2f, 0.0f);
    auto* rb = bus->AddComponent<Rigidbody>();
    rb->mass = 12000.0f;
    rb->automaticCenterOfMass = false;
    rb->centerOfMass = Vec3(0.0f, 1.2f, 0.0f);
    const Vec3 tops[] = {{-1.1f, 0.8f, 4.0f}, {1.1f, 0.8f, 4.0f},   {-1.1f, 0.8f, -2.5f},
                         {1.1f, 0.8f, -2.5f}, {-1.1f, 0.8f, -3.9f}, {1.1f, 0.8f, -3.9f}};
    for (const Vec3& top : tops) {
        GameObject* w = engine.CreateObject("BusWheel");
        w->transform().SetParent(&bus->transform(), false);
        w->transform().SetLocalPosition(top);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.5f;
        wc->suspensionDistance = 0.35f;
        wc->suspensionSpring = JointSpring{150000.0f, 15000.0f, 0.5f};
        wc->motorTorque = top.z < 0.0f ? 1500.0f : 0.0f;
        wheels.push_back(wc);
    }
    return bus;
}

struct TrafficScene {
    explicit TrafficScene(bool withBus) {
        Log::SetTerminalEnabled(false);
        physics = engine.AddSystem(std::make_unique<PhysicsSystem>(engine));
        AddTerrain(engine);
        AddRoad(engine);
        for (int i = 0; i < kCars; ++i) motors.push_back(AddCar(engine, i));
        if (withBus) bus = AddPlayerBus(engine, busWheels);
        // Settle on the wheels, then drive: full throttle as the traffic driver gives it.
        Run(50, false);
        Run(250, true);
    }
    // Whole frames: the motors' own steps, then physics.
    void Run(int steps, bool drive) {
        for (int i = 0; i < steps; ++i) {
            if (drive) SteerMotors();
            engine.Frame(engine.time().fixedDeltaTime);
        }
    }
    // What the traffic driver does each step: steer along its lane, full throttle.
    void SteerMotors() {
        for (size_t i = 0; i < motors.size(); ++i) {
            CarMotor* m = motors[i];
            const float angle = SteerAngle(m->transform(), LaneOf(static_cast<int>(i % 4)), 2.6f);
            m->Move(angle / m->maxSteerAngle, 1.0f, 0.0f, 0.0f);
        }
        SteerBus();
    }
    // The physics step alone reads the wheels' steer angles as they stand, so the front wheels
    // are turned directly (the motor does the same in its step).
    void SteerWheels() {
        for (size_t i = 0; i < motors.size(); ++i) {
            CarMotor* m = motors[i];
            const float angle = SteerAngle(m->transform(), LaneOf(static_cast<int>(i % 4)), 2.6f);
            for (WheelCollider* w : m->wheelColliders)
                if (w->transform().localPosition().z > 0.0f) w->steerAngle = angle;
        }
        SteerBus();
    }
    void SteerBus() {
        if (!bus) return;
        const float angle = SteerAngle(bus->transform(), LaneOf(3), 6.5f);
        for (WheelCollider* w : busWheels)
            if (w->transform().localPosition().z > 0.0f) w->steerAngle = angle;
    }
    // Marks every vehicle that is off its wheels now; they stay counted for the whole run.
    void CheckWheels() {
        if (offWheels.empty()) offWheels.assign(motors.size() + 1, false);
        for (size_t i = 0; i < motors.size(); ++i)
            if (OffItsWheels(motors[i]->transform(), motors[i]->wheelColliders))
                offWheels[i] = true;
        if (bus && OffItsWheels(bus->transform(), busWheels)) offWheels.back() = true;
    }
    void Report(benchmark::State& state) {
        CheckWheels();
        state.counters["cars_off_their_wheels"] =
            static_cast<double>(std::count(offWheels.begin(), offWheels.end(), true));
        double speed = 0.0;
        for (CarMotor* m : motors) speed += m->currentSpeed();
        state.counters["mean_speed_m_per_s"] = speed / static_cast<double>(motors.size());
    }
    // Timed steps call this once per step; the wheel check runs on every tenth.
    void AfterStep() {
        if (++timedSteps % 10 == 0) CheckWheels();
    }
    Engine engine;
    PhysicsSystem* physics = nullptr;
    std::vector<CarMotor*> motors;
    GameObject* bus = nullptr;
    std::vector<WheelCollider*> busWheels;
    std::vector<bool> offWheels;
    int64_t timedSteps = 0;
};

/// The physics step alone: transform sync, 800 wheel rays and solves, Bullet, write-back,
/// callbacks; the front wheels turned to follow the lanes.
void BM_PhysicsStep200Cars(benchmark::State& state) {
    TrafficScene scene(false);
    float dt = scene.engine.time().fixedDeltaTime;
    for (auto _ : state) {
        scene.SteerWheels();
        scene.physics->FixedStep(dt);
        scene.AfterStep();
    }
    const PhysicsStats& s = scene.physics->stats();
    state.counters["bodies"] = s.bodies;
    state.counters["wheels"] = s.wheels;
    state.counters["contacts"] = s.contactPairs;
    scene.Report(state);
}
BENCHMARK(BM_PhysicsStep200Cars)->Unit(benchmark::kMillisecond);

/// The same with the player's bus in the scene.
void BM_PhysicsStep200CarsAndBus(benchmark::State& state) {
    TrafficScene scene(true);
    float dt = scene.engine.time().fixedDeltaTime;
    for (auto _ : state) {
        scene.SteerWheels();
        scene.physics->FixedStep(dt);
        scene.AfterStep();
    }
    state.counters["bodies"] = scene.physics->stats().bodies;
    scene.Report(state);
}
BENCHMARK(BM_PhysicsStep200CarsAndBus)->Unit(benchmark::kMillisecond);

/// A whole fixed step of a frame: every car motor's FixedUpdate, then the physics step.
void BM_FixedStepWithMotors200Cars(benchmark::State& state) {
    TrafficScene scene(false);
    float dt = scene.engine.time().fixedDeltaTime;
    for (auto _ : state) {
        scene.SteerMotors();
        scene.engine.Frame(dt);
        scene.AfterStep();
    }
    scene.Report(state);
}
BENCHMARK(BM_FixedStepWithMotors200Cars)->Unit(benchmark::kMillisecond);

}  // namespace

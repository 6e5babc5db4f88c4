// One physics step of a driving scene's traffic: 200 cars driven by the car motor on a terrain
// tile's heightfield with a road mesh over it. Target: under 2 ms per step.
#include <benchmark/benchmark.h>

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
constexpr float kRoadX = 1500.0f;
constexpr float kRoadWidth = 14.0f;
constexpr int kCars = 200;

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

// Two lanes each way along z, 15 cm above the ground, in 5 m segments.
void AddRoad(Engine& engine) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->SetName("Road");
    for (float z = 0.0f; z <= kTile; z += 5.0f) {
        float y = GroundHeight(kRoadX, z) + 0.15f;
        mesh->vertices.push_back({kRoadX - kRoadWidth * 0.5f, y, z});
        mesh->vertices.push_back({kRoadX + kRoadWidth * 0.5f, y, z});
    }
    auto rows = static_cast<uint32_t>(mesh->vertices.size() / 2);
    for (uint32_t i = 0; i + 1 < rows; ++i) {
        uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
    engine.CreateObject("Road")->AddComponent<MeshCollider>()->sharedMesh = mesh;
}

// A traffic car as the spawner makes one: a body box, the motor brings its body and wheels.
CarMotor* AddCar(Engine& engine, int index) {
    int lane = index % 4;
    float x = kRoadX - 5.25f + 3.5f * static_cast<float>(lane);
    float z = 100.0f + 13.0f * static_cast<float>(index / 4);
    bool backwards = lane < 2;
    GameObject* car = engine.CreateObject("Car");
    car->SetTag("Car");
    car->transform().SetPositionAndRotation(Vec3(x, GroundHeight(x, z) + 0.5f, z),
                                            math::Euler(0.0f, backwards ? 180.0f : 0.0f, 0.0f));
    auto* box = car->AddComponent<BoxCollider>();
    box->size = Vec3(1.8f, 1.4f, 4.2f);
    box->center = Vec3(0.0f, 0.9f, 0.0f);
    auto* motor = car->AddComponent<CarMotor>();
    motor->topSpeed = 12.0f;
    return motor;
}

// The player's bus. packages/vehicle builds the real one (bench_vehicle measures it); this
// stand-in has its weight and wheels so that the step can be measured with a bus here too.
void AddPlayerBus(Engine& engine) {
    GameObject* bus = engine.CreateObject("Bus");
    bus->SetTag("Player");
    bus->transform().SetPosition(Vec3(kRoadX + 1.75f, GroundHeight(kRoadX, 60.0f) + 0.3f, 60.0f));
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
    }
}

struct TrafficScene {
    explicit TrafficScene(bool withBus) {
        Log::SetTerminalEnabled(false);
        physics = engine.AddSystem(std::make_unique<PhysicsSystem>(engine));
        AddTerrain(engine);
        AddRoad(engine);
        for (int i = 0; i < kCars; ++i) motors.push_back(AddCar(engine, i));
        if (withBus) AddPlayerBus(engine);
        // Settle on the wheels, then drive: full throttle as the traffic driver gives it.
        Run(50);
        for (CarMotor* m : motors) m->Move(0.0f, 1.0f, 0.0f, 0.0f);
        Run(250);
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) engine.Frame(engine.time().fixedDeltaTime);
    }
    Engine engine;
    PhysicsSystem* physics = nullptr;
    std::vector<CarMotor*> motors;
};

/// The physics step alone: transform sync, 800 wheel rays and solves, Bullet, write-back,
/// callbacks.
void BM_PhysicsStep200Cars(benchmark::State& state) {
    TrafficScene scene(false);
    float dt = scene.engine.time().fixedDeltaTime;
    for (auto _ : state) scene.physics->FixedStep(dt);
    const PhysicsStats& s = scene.physics->stats();
    state.counters["bodies"] = s.bodies;
    state.counters["wheels"] = s.wheels;
    state.counters["contacts"] = s.contactPairs;
}
BENCHMARK(BM_PhysicsStep200Cars)->Unit(benchmark::kMillisecond);

/// The same with the player's bus in the scene.
void BM_PhysicsStep200CarsAndBus(benchmark::State& state) {
    TrafficScene scene(true);
    float dt = scene.engine.time().fixedDeltaTime;
    for (auto _ : state) scene.physics->FixedStep(dt);
    state.counters["bodies"] = scene.physics->stats().bodies;
}
BENCHMARK(BM_PhysicsStep200CarsAndBus)->Unit(benchmark::kMillisecond);

/// A whole fixed step of a frame: every car motor's FixedUpdate, then the physics step.
void BM_FixedStepWithMotors200Cars(benchmark::State& state) {
    TrafficScene scene(false);
    float dt = scene.engine.time().fixedDeltaTime;
    for (auto _ : state) scene.engine.Frame(dt);
}
BENCHMARK(BM_FixedStepWithMotors200Cars)->Unit(benchmark::kMillisecond);

}  // namespace

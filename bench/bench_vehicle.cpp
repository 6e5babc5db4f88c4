// Cost of one physics step of a driving scene: the bus and 200 traffic cars on their wheels, on a
// terrain tile's heightfield with a road mesh laid over it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "packages/carmotor/CarMotor.h"
#include "packages/vehicle/BusChassis.h"
#include "packages/vehicle/RegisterVehicleTypes.h"
#include "packages/vehicle/VehiclePhysics.h"

namespace {

using namespace eng;
using namespace pkg;

constexpr float kTile = 3000.0f;     // a terrain tile is 3 km square
constexpr float kRoadWidth = 14.0f;  // two lanes each way
constexpr int kCars = 200;

// Gently rolling ground, as the terrain builder makes it.
float GroundHeight(float x, float z) {
    return 4.0f * std::sin(x * 0.004f) * std::cos(z * 0.003f) + 6.0f;
}

void AddTerrain() {
    const int res = 257;
    std::vector<float> heights(res * res);
    for (int row = 0; row < res; ++row)
        for (int col = 0; col < res; ++col) {
            float x = col * kTile / (res - 1), z = row * kTile / (res - 1);
            heights[row * res + col] = GroundHeight(x, z) / 20.0f;
        }
    GameObject* ground = GameObject::Create("Terrain");
    ground->AddComponent<TerrainCollider>()->SetHeights(res, res, std::move(heights),
                                                        Vec3(kTile, 20.0f, kTile));
}

// A road along z at x = kTile / 2, a little above the ground, in 10 m segments.
void AddRoad() {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->SetName("road");
    const float x0 = 0.5f * kTile - 0.5f * kRoadWidth, x1 = 0.5f * kTile + 0.5f * kRoadWidth;
    for (float z = 0.0f; z <= kTile; z += 10.0f) {
        const float y = GroundHeight(0.5f * kTile, z) + 0.15f;
        mesh->vertices.push_back({x0, y, z});
        mesh->vertices.push_back({x1, y, z});
    }
    const auto rows = static_cast<uint32_t>(mesh->vertices.size() / 2);
    for (uint32_t i = 0; i + 1 < rows; ++i) {
        const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
    GameObject* road = GameObject::Create("Road");
    road->AddComponent<MeshCollider>()->sharedMesh = mesh;
}

// Holds a cruising speed through the car motor, the way traffic rolls along a lane.
class LaneCruise : public Component {
  public:
    float cruise = 10.0f;
    CarMotor* motor = nullptr;
    void FixedUpdate() override {
        const float error = cruise - motor->currentSpeed();
        motor->Move(0.0f, math::Clamp(error * 0.3f, 0.0f, 1.0f),
                    math::Clamp(-error * 0.3f, 0.0f, 1.0f), 0.0f);
    }
};

void AddCar(int index) {
    const int lane = index % 4;
    const bool northbound = lane >= 2;
    const float x = 0.5f * kTile + (static_cast<float>(lane) - 1.5f) * 3.5f;
    const float z = 300.0f + 12.0f * static_cast<float>(index / 4);
    GameObject* car = GameObject::Create("Car");
    car->SetTag("Car");
    car->transform().SetPositionAndRotation(Vec3(x, GroundHeight(0.5f * kTile, z) + 0.3f, z),
                                            math::Euler(0.0f, northbound ? 0.0f : 180.0f, 0.0f));
    auto* box = car->AddComponent<BoxCollider>();
    box->size = Vec3(1.8f, 1.4f, 4.2f);
    box->center = Vec3(0.0f, 1.0f, 0.0f);
    auto* motor = car->AddComponent<CarMotor>();  // builds its body and four wheels
    auto* cruise = car->AddComponent<LaneCruise>();
    cruise->motor = motor;
    cruise->cruise = 8.0f + static_cast<float>(index % 5);
}

struct Scene {
    explicit Scene(bool withCars) {
        RegisterPhysicsTypes();
        RegisterVehicleTypes();
        physics = engine.AddSystem(std::make_unique<PhysicsSystem>(engine));
        AddTerrain();
        AddRoad();
        GameObject* bus = BuildBusChassis();
        // Ahead of the traffic, in the outer northbound lane.
        const float z = 1000.0f;
        bus->transform().SetPosition(
            Vec3(0.5f * kTile + 5.25f, GroundHeight(0.5f * kTile, z) + 0.3f, z));
        vehicle = bus->GetComponent<VehiclePhysics>();
        if (withCars)
            for (int i = 0; i < kCars; ++i) AddCar(i);
        engine.RunFrames(120);  // everything settled on its wheels
        // With traffic the bus drives up its lane; alone it circles on the tile for as long as the
        // benchmark runs.
        vehicle->SetInputs(withCars ? 0.0f : 0.4f, 0.6f, 0.0f, 0.0f);
    }
    /// Cars upright with all four wheels on the road: the scene is the one meant.
    int CarsOnWheels() const {
        int n = 0;
        for (GameObject* car : engine.FindAllWithTag("Car"))
            if (auto* motor = car->GetComponent<CarMotor>())
                n +=
                    motor->wheels().GroundedCount() == 4 && car->transform().up().y > 0.95f ? 1 : 0;
        return n;
    }
    Engine engine;
    PhysicsSystem* physics = nullptr;
    VehiclePhysics* vehicle = nullptr;
};

// One frame of exactly one fixed step: every FixedUpdate, the physics step and the wheels.
void BM_PhysicsStepBusAndTraffic(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) scene.engine.Frame(scene.engine.time().fixedDeltaTime);
    const PhysicsStats& s = scene.physics->stats();
    state.counters["bodies"] = s.bodies;
    state.counters["wheels"] = s.wheels;
    state.counters["busKmh"] = scene.vehicle->speedKmh();
    state.counters["carsOnWheels"] = static_cast<double>(scene.CarsOnWheels());
}
BENCHMARK(BM_PhysicsStepBusAndTraffic)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepBusAlone(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) scene.engine.Frame(scene.engine.time().fixedDeltaTime);
    state.counters["busKmh"] = scene.vehicle->speedKmh();
}
BENCHMARK(BM_PhysicsStepBusAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

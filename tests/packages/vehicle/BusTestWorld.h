// The bus tests' world: a headless engine with real physics and the recording audio backend, a
// flat road or a slope, and the bare bus chassis with helpers to drive it and read it back.
#pragma once
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/BusChassis.h"
#include "packages/vehicle/RegisterVehicleTypes.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "tests/common/HeadlessWorld.h"

namespace pkg::testing {

using namespace eng;
using namespace eng::testing;

class BusTestWorld {
  public:
    BusTestWorld() {
        RegisterPhysicsTypes();
        RegisterVehicleTypes();
        physics = world.engine().AddSystem(std::make_unique<PhysicsSystem>(world.engine()));
        audio = world.engine().AddSystem(AudioSystem::Create(world.engine(), false));
    }

    Engine& engine() { return world.engine(); }
    NullAudioBackend& recorder() { return *audio->nullBackend(); }

    /// A flat road at y = 0, `size` metres square around the origin: a flat heightfield, as the
    /// terrain tiles are.
    GameObject* AddFlatGround(float size = 8000.0f) {
        GameObject* g = world.Create("Ground");
        g->transform().SetPosition(Vec3(-0.5f * size, 0.0f, -0.5f * size));
        auto* terrain = g->AddComponent<TerrainCollider>();
        terrain->SetHeights(2, 2, std::vector<float>(4, 0.0f), Vec3(size, 10.0f, size));
        terrain->friction = 1.0f;
        return g;
    }

    /// A road climbing toward +z at `grade` (rise over run), through the origin.
    GameObject* AddSlope(float grade) {
        GameObject* g = world.Create("Slope");
        auto* box = g->AddComponent<BoxCollider>();
        box->size = Vec3(400.0f, 2.0f, 400.0f);
        box->center = Vec3(0.0f, -1.0f, 0.0f);
        box->friction = 1.0f;
        g->transform().SetRotation(
            math::AngleAxis(-std::atan(grade) * math::kRad2Deg, math::kRight));
        return g;
    }

    /// The bare bus, its wheels on the road at `position`, facing along `rotation`.
    VehiclePhysics* AddBus(const BusChassisPlan& plan = {}, Vec3 position = Vec3(0.0f),
                           Quat rotation = math::kIdentity) {
        GameObject* root = BuildBusChassis(plan);
        root->transform().SetPositionAndRotation(position + rotation * Vec3(0.0f, 0.02f, 0.0f),
                                                 rotation);
        bus = root->GetComponent<VehiclePhysics>();
        return bus;
    }

    Rigidbody& body() { return *bus->GetComponent<Rigidbody>(); }
    Vec3 position() { return bus->transform().position(); }
    float speed() { return bus->speed(); }

    /// Runs frames until `done` holds or `maxSeconds` have passed; returns the time taken, or a
    /// negative value when it never held. `each` runs after every frame.
    float RunUntil(const std::function<bool()>& done, float maxSeconds,
                   const std::function<void()>& each = {}) {
        const double start = world.engine().time().time;
        while (world.engine().time().time - start < maxSeconds) {
            if (done()) return static_cast<float>(world.engine().time().time - start);
            world.StepFrames(1);
            if (each) each();
        }
        return done() ? static_cast<float>(world.engine().time().time - start) : -1.0f;
    }
    void Run(float seconds, const std::function<void()>& each = {}) {
        RunUntil([] { return false; }, seconds, each);
    }

    /// Lets the bus settle on its springs with every input released.
    void Settle(float seconds = 2.0f) {
        bus->SetInputs(0.0f, 0.0f, 0.0f, 0.0f);
        Run(seconds);
    }

    /// Throttle (or brake) to hold a speed, as a driver would.
    void HoldSpeed(float target) {
        const float error = target - bus->speed();
        bus->SetThrottleInput(math::Clamp(error * 0.6f, 0.0f, 1.0f));
        bus->SetBrakeInput(math::Clamp(-error * 0.3f, 0.0f, 1.0f));
    }

    /// How far the body leans from upright, degrees.
    float TiltDegrees() { return math::Angle(bus->transform().up(), math::kUp); }

    static void Figure(const std::string& what, float value, const std::string& unit) {
        std::cout << "[bus] " << what << ": " << value << " " << unit << std::endl;
    }

    HeadlessWorld world;
    PhysicsSystem* physics = nullptr;
    AudioSystem* audio = nullptr;
    VehiclePhysics* bus = nullptr;
};

}  // namespace pkg::testing

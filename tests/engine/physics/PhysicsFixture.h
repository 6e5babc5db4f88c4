// A headless world with real physics, helpers that build bodies and colliders in one line, and a
// component that records the contact callbacks it receives.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/common/HeadlessWorld.h"

namespace eng::testing {

/// Writes every trigger and collision callback as "<kind> <other object name>".
class ContactRecorder : public Component {
  public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }
    void OnCollisionEnter(const Collision& c) override { AddCollision("hit", c); }
    void OnCollisionStay(const Collision& c) override { AddCollision("touch", c); }
    void OnCollisionExit(const Collision& c) override { AddCollision("part", c); }

    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : events)
            if (e.rfind(kind + " ", 0) == 0) ++n;
        return n;
    }
    int Count(const std::string& kind, const std::string& other) const {
        int n = 0;
        for (const auto& e : events)
            if (e == kind + " " + other) ++n;
        return n;
    }
    void Clear() {
        events.clear();
        collisions.clear();
    }

  private:
    void Add(const char* kind, Collider& other) {
        events.push_back(std::string(kind) + " " + other.gameObject().name());
    }
    void AddCollision(const char* kind, const Collision& c) {
        events.push_back(std::string(kind) + " " + c.gameObject->name());
        collisions.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() {
        physics = world.engine().AddSystem(std::make_unique<PhysicsSystem>(world.engine()));
    }

    /// A box; mass 0 makes it static.
    GameObject* Box(const std::string& name, const Vec3& position, const Vec3& size,
                    float mass = 0.0f, bool trigger = false) {
        GameObject* o = world.Create(name);
        o->transform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        if (mass > 0.0f) o->AddComponent<Rigidbody>()->mass = mass;
        return o;
    }
    /// A static ground slab whose top face lies at y = 0.
    GameObject* Ground(float extent = 200.0f) {
        return Box("Ground", Vec3(0, -0.5f, 0), Vec3(extent, 1, extent));
    }

    /// Runs whole fixed steps (the frame time is the fixed step, so one frame is one step).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.engine().Frame(world.engine().time().fixedDeltaTime);
    }
    void Seconds(float s) {
        Steps(static_cast<int>(s / world.engine().time().fixedDeltaTime + 0.5f));
    }

    HeadlessWorld world;
    PhysicsSystem* physics = nullptr;
};

}  // namespace eng::testing

// The pool tests' world: a headless engine with real physics, the pool and traffic types
// registered, templates made from live objects, and a component that writes down the pooled
// notifications it receives together with the state of its object at that moment.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Template.h"
#include "game/pooling/IPooled.h"
#include "game/pooling/PoolingTypes.h"
#include "game/pooling/RecyclerManager.h"
#include "game/traffic/TrafficTypes.h"
#include "packages/carmotor/CarMotor.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {

/// Writes "enable", "disable", "spawn on|off x,y,z" and "recycle on|off" to a shared log.
class PoolWatcher : public eng::Component, public IPooled {
  public:
    static inline std::vector<std::string> log;

    void OnEnable() override { log.push_back("enable"); }
    void OnDisable() override { log.push_back("disable"); }
    void OnSpawn() override {
        const eng::Vec3 p = transform().position();
        log.push_back(std::string("spawn ") + State() + " " + std::to_string(int(p.x)) + "," +
                      std::to_string(int(p.y)) + "," + std::to_string(int(p.z)));
    }
    void OnRecycle() override { log.push_back(std::string("recycle ") + State()); }

    static void Register() { eng::Reflect<PoolWatcher>("PoolWatcher"); }

  private:
    const char* State() const { return gameObject().activeInHierarchy() ? "on" : "off"; }
};

class PoolTest : public ::testing::Test {
  protected:
    PoolTest() {
        eng::RegisterPhysicsTypes();
        pkg::RegisterCarMotorTypes();
        eng::RegisterRenderTypes();
        RegisterPoolingTypes();
        RegisterTrafficTypes();
        PoolWatcher::Register();
        PoolWatcher::log.clear();
        physics = engine().AddSystem(std::make_unique<eng::PhysicsSystem>(engine()));
    }

    eng::Engine& engine() { return world.engine(); }

    /// A template of a plain object named `name` (with a PoolWatcher when `watched`).
    std::shared_ptr<eng::Template> MakeTemplate(const std::string& name, bool watched = false) {
        eng::GameObject* o = world.Create(name);
        if (watched) o->AddComponent<PoolWatcher>();
        return Snapshot(o);
    }
    /// Turns a live object into a template and deletes the object at once.
    std::shared_ptr<eng::Template> Snapshot(eng::GameObject* o) {
        auto t = eng::Template::FromObject(*o);
        t->SetName(o->name());
        engine().assets().Add(t);
        engine().DestroyImmediate(o);
        return t;
    }
    static RecycleBin Pool(const std::string& label, std::shared_ptr<eng::Template> t, int maxItems,
                           int preAllocate = 0) {
        RecycleBin bin;
        bin.label = label;
        bin.Template = std::move(t);
        bin.MaxItems = maxItems;
        bin.PreAllocateCount = preAllocate;
        return bin;
    }
    /// The scene's manager with these pools, created (and woken) the way a scene file makes it.
    RecyclerManager* MakeManager(std::vector<RecycleBin> pools) {
        engine().BeginBatch();
        auto* m = world.CreateWith<RecyclerManager>("Recycler");
        m->Pools = std::move(pools);
        engine().EndBatch();
        return m;
    }
    static int Count(const std::string& entry) {
        int n = 0;
        for (const auto& e : PoolWatcher::log) n += e == entry ? 1 : 0;
        return n;
    }

    eng::testing::HeadlessWorld world;
    eng::PhysicsSystem* physics = nullptr;
};

}  // namespace trayek::testing

// The assembly tests' bus model.
#include "tests/game/frontend/AssemblyFixture.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "packages/vehicle/RegisterVehicleTypes.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek::testing {

// Registers the component types, then builds a bus model in three stages: BeginModel opens an
// engine batch and makes the root, Part and Surface hang objects below it, and EndModel closes the
// batch. The root must exist before a part is added without a parent. The inBatch flag lets
// EndModel or the destructor close the batch.
AssemblyTest::AssemblyTest() {
    eng::RegisterEngineTypes();
    pkg::RegisterVehicleTypes();
    pkg::RegisterWaypointTypes();
    RegisterGameTypes();
}

AssemblyTest::~AssemblyTest() {
    // Reached with the flag set when a test ends, perhaps on a failed assertion, before EndModel.
    if (inBatch) world.engine().EndBatch();
}

void AssemblyTest::BeginModel(float length, bool withBox) {
    world.engine().BeginBatch();
    inBatch = true;
    root = world.Create("Bus");
    root->SetTag("Player");
    // `box` keeps its null default in this case.
    if (!withBox) return;
    box = root->AddComponent<eng::BoxCollider>();
    box->size = eng::Vec3(2.5f, 3.0f, length);
}

eng::GameObject* AssemblyTest::Part(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* o = world.Create(name);
    o->transform().SetParent(&(parent ? parent : root)->transform(), false);
    // The offset is local, so it adds up with depth: with nothing turned or scaled, a part of a
    // part stands (0.6, 0.8, -1.0) from the root.
    o->transform().SetLocalPosition(eng::Vec3(0.3f, 0.4f, -0.5f));
    return o;
}

eng::Renderer* AssemblyTest::Surface(const std::string& name, eng::GameObject* parent) {
    return Part(name, parent)->AddComponent<eng::MeshRenderer>();
}

void AssemblyTest::EndModel() {
    if (!inBatch) return;
    inBatch = false;
    world.engine().EndBatch();
}

}  // namespace trayek::testing

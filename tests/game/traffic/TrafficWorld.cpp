// The traffic tests' world.
#include "tests/game/traffic/TrafficWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/RegisterAudioTypes.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/CommonTypes.h"
#include "game/common/Tags.h"
#include "game/pooling/PoolingTypes.h"
#include "game/pooling/RecyclerManager.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/TrafficTypes.h"
#include "game/trip/GameManager.h"
#include "game/trip/TripTypes.h"
#include "packages/carmotor/CarMotor.h"

namespace trayek::testing {

using eng::Vec3;

// Sets the velocity anew in each physics step, so what a contact or drag did to it does not last.
// The target's velocity is read live: with the target at 10 along z and factor 0.5, this body
// moves at 5. Without a target the factor plays no part. The target is a plain pointer, so that
// body must outlive the pacer or be cleared from it first.
void Pacer::FixedUpdate() {
    auto* body = GetComponent<eng::Rigidbody>();
    if (!body) return;
    body->SetVelocity(target ? target->velocity() * factor : fixedVelocity);
}

// Just factor is reflected; target and fixedVelocity have to be set from code.
void Pacer::Register() {
    eng::Reflect<Pacer>("Pacer").Field("factor", &Pacer::factor);
}

// Types are registered and systems added here, so both are in place before a test body creates its
// first object.
TrafficTest::TrafficTest() {
    eng::RegisterPhysicsTypes();
    pkg::RegisterCarMotorTypes();
    eng::RegisterRenderTypes();
    eng::RegisterAudioTypes();
    RegisterCommonTypes();
    RegisterTripTypes();
    RegisterPoolingTypes();
    RegisterTrafficTypes();
    Pacer::Register();
    physics = engine().AddSystem(std::make_unique<eng::PhysicsSystem>(engine()));
    audio = engine().AddSystem(eng::AudioSystem::Create(engine(), false));
    store = std::make_unique<eng::SettingsStore>((world.tempDir() / "settings.db").string());
    // PlayerPrefs gets a plain pointer, while the fixture keeps ownership of the store.
    eng::PlayerPrefs::Install(store.get());
}

// This body runs before the members are destroyed, so PlayerPrefs lets go of the store while it
// still exists. The world is declared before the store and is therefore destroyed after it; by
// then no settings store is installed.
TrafficTest::~TrafficTest() {
    eng::PlayerPrefs::Install(nullptr);
}

// Passing exactly the fixed step as frame time keeps frames and physics steps equal in number. A
// count of zero or less does nothing.
void TrafficTest::Steps(int count) {
    for (int i = 0; i < count; ++i) engine().Frame(engine().time().fixedDeltaTime);
}

void TrafficTest::Seconds(float seconds) {
    // Rounds to the nearest step, because a float quotient that lands just under a whole number
    // would lose a step if cut off. With a step of 0.02, half a second gives 25 steps.
    Steps(static_cast<int>(std::lround(seconds / engine().time().fixedDeltaTime)));
}

eng::GameObject* TrafficTest::Road(Vec3 center, float extent) {
    eng::GameObject* g = world.Create("Road");
    // The slab is 1 high, so a centre at -0.5 puts its top at 0. The y of center is ignored.
    g->transform().SetPosition(Vec3(center.x, -0.5f, center.z));
    auto* box = g->AddComponent<eng::BoxCollider>();
    box->size = Vec3(extent, 1.0f, extent);
    box->friction = 1.0f;
    return g;
}

// Builds a live car, captures it as a template, registers that under the name and removes the car
// again. Scene files and pools can then refer to the template by name or by pointer.
std::shared_ptr<eng::Template> TrafficTest::CarTemplate(const std::string& name) {
    eng::GameObject* car = world.Create(name);
    car->SetTag(tag::Car);
    car->SetLayer(kCarLayer);
    auto* box = car->AddComponent<eng::BoxCollider>();
    box->size = Vec3(1.8f, 1.4f, 4.2f);
    // The box reaches from 0.9 - 0.7 = 0.2 up to 1.6, which keeps its underside clear of the
    // ground the wheels stand on.
    box->center = Vec3(0.0f, 0.9f, 0.0f);
    car->AddComponent<pkg::CarMotor>();  // brings its body and four wheels
    auto t = eng::Template::FromObject(*car);
    t->SetName(name);
    engine().assets().Add(t);
    // Must follow the capture. It takes effect at once, so the model car is gone before a test
    // counts cars or steps physics.
    engine().DestroyImmediate(car);
    return t;
}

// The twenty pools share one template and differ in label. With the default of 4 per label they
// can hold 80 cars in all.
RecyclerManager* TrafficTest::CarPools(int perLabel) {
    if (!carTemplate) carTemplate = CarTemplate();
    // The batch holds back waking until EndBatch, so the manager sees its complete pool list when
    // it wakes.
    engine().BeginBatch();
    pools = world.CreateWith<RecyclerManager>("Recycler");
    for (int i = 1; i <= 20; ++i) {
        RecycleBin bin;
        bin.label = "Car" + std::to_string(i);
        bin.Template = carTemplate;
        bin.MaxItems = perLabel;
        pools->Pools.push_back(bin);
    }
    engine().EndBatch();
    return pools;
}

eng::GameObject* TrafficTest::Bus(Vec3 at) {
    eng::GameObject* bus = world.Create("Bus");
    bus->SetTag(tag::Player);
    bus->transform().SetPosition(at);
    return bus;
}

// Tag and traffic side are set inside the batch, so they are in place when the GameManager wakes.
GameManager* TrafficTest::TripController(LajurTraffic side) {
    engine().BeginBatch();
    eng::GameObject* o = world.Create("GameManager");
    o->SetTag(tag::GameController);
    auto* gm = o->AddComponent<GameManager>();
    gm->lajurTraffic = side;
    engine().EndBatch();
    return gm;
}

// Everything the grid is built from is set inside the batch, before the path wakes. Switching the
// component off must also happen before EndBatch, or the start routine could run.
TrafficManager* TrafficTest::Path(const std::vector<Vec3>& points, int lanes, bool loop,
                                  bool running, float spacing) {
    engine().BeginBatch();
    eng::GameObject* o = world.Create("Path");
    auto* path = o->AddComponent<TrafficManager>();
    path->numberOfWays = lanes;
    path->loopPath = loop;
    path->lineSpacing = spacing;
    for (size_t i = 0; i < points.size(); ++i) {
        eng::GameObject* p = world.Create("Point" + std::to_string(i));
        p->transform().SetParent(&o->transform(), false);
        // Set after parenting, so the given point is the final world position.
        p->transform().SetPosition(points[i]);
        path->pathPoint.push_back(p);
    }
    if (!running) path->SetEnabled(false);  // the grid is built, the start routine never runs
    engine().EndBatch();
    return path;
}

// Returns null when the path hands out no car, so callers have to check the result before using
// it.
CarAIController* TrafficTest::CarOn(TrafficManager* path, int lane, int column, float speed) {
    eng::GameObject* car = path->SpawnCarAt(lane, column, 0, 19, speed);
    if (!car) return nullptr;
    // A car handed back earlier in this frame still carries its old driver until the frame ends.
    return car->GetComponents<CarAIController>().back();
}

eng::GameObject* TrafficTest::Vehicle(const std::string& tagName, Vec3 at, eng::Rigidbody* target,
                                      float factor) {
    eng::GameObject* v = world.Create(tagName + " ahead");
    v->SetTag(tagName);
    // With the centre raised by 1 and a height of 1.4, the underside floats 0.3 above the given
    // point.
    v->transform().SetPosition(at + Vec3(0.0f, 1.0f, 0.0f));
    v->AddComponent<eng::BoxCollider>()->size = Vec3(1.8f, 1.4f, 4.2f);
    auto* body = v->AddComponent<eng::Rigidbody>();
    body->useGravity = false;
    // Freezing rotation and height keeps a bump from tipping the box or lifting it off its line.
    body->constraints =
        eng::RigidbodyConstraints::FreezeRotation | eng::RigidbodyConstraints::FreezePositionY;
    body->mass = 1200.0f;
    auto* pacer = v->AddComponent<Pacer>();
    // With a null target the pacer holds the box at fixedVelocity, which starts at zero, so the
    // vehicle stands still until a test changes that.
    pacer->target = target;
    pacer->factor = factor;
    return v;
}

// Measures to each segment of the lane and keeps the smallest distance, with heights flattened to
// zero. Authored points sit in columns 1 to n, between the two extra ones. The point count is
// taken from lane 0 for whichever lane is asked.
float TrafficTest::DistanceToLane(const TrafficManager& path, int lane, Vec3 p) {
    const int n = path.getPointsTotal(0) - 2;
    const Vec3 q(p.x, 0.0f, p.z);
    // Stays infinite when there is no segment, as for a single point on an open path.
    float best = std::numeric_limits<float>::infinity();
    const int segments = path.loopPath ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        // The modulo closes a loop: with n = 3, the segment i = 2 joins column 3 to column 1.
        Vec3 a = path.getNextPoint(lane, 1 + i), b = path.getNextPoint(lane, 1 + (i + 1) % n);
        a.y = b.y = 0.0f;
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // The clamp measures to an end point when p lies beyond the segment, and the length test
        // avoids dividing by zero for coinciding points. From (0, 0) to (0, 40) in x and z, the
        // point (3, 10) gives t = 0.25 and a distance of 3.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
}

// A car that belongs to no bin gives false, and so does a stored car that is still switched on.
bool TrafficTest::InPool(const eng::GameObject* car) {
    RecycleBin* bin = RecyclerManager::GetRecycleBin(car);
    return bin && bin->IsStored(car) && !car->activeSelf();
}

// Goes through all components of an object, because a reused car can carry an old driver beside
// the new one; the enabled test sorts them out.
std::vector<CarAIController*> TrafficTest::Drivers() {
    std::vector<CarAIController*> out;
    for (const auto& o : world.engine().objects())
        if (o->activeInHierarchy() && !o->destroyed())
            for (auto* d : o->GetComponents<CarAIController>())
                if (d->enabled()) out.push_back(d);
    return out;
}

// The start point counts as the first, so 5 points with a step of 10 end 40 away.
std::vector<Vec3> TrafficTest::Line(Vec3 from, Vec3 step, int count) {
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) out.push_back(from + step * static_cast<float>(i));
    return out;
}

// Starts on the +x side and stops one step short of it, so the first point is not repeated and a
// looping path closes the ring. Four points at radius 10 lie at (10, 0), (0, 10), (-10, 0), (0,
// -10) in x and z; clockwise turns the second into (0, -10).
std::vector<Vec3> TrafficTest::Circle(Vec3 center, float radius, int count, bool clockwise) {
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) {
        float a = 2.0f * eng::math::kPi * static_cast<float>(i) / static_cast<float>(count);
        if (clockwise) a = -a;
        out.push_back(center + Vec3(std::cos(a), 0.0f, std::sin(a)) * radius);
    }
    return out;
}

}  // namespace trayek::testing

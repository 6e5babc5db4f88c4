// Setting the bus up: binding wheels by name, the fields a scene file authors, the inputs and
// their handbrake hold, and what a bus missing its parts says.
#include <gtest/gtest.h>

#include "engine/audio/Synth.h"
#include "engine/core/Reflect.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneReader.h"
#include "packages/vehicle/DriverCameraMode.h"
#include "packages/vehicle/OrbitCameraMode.h"
#include "packages/vehicle/VehicleSound.h"
#include "tests/packages/vehicle/BusTestWorld.h"

namespace pkg::testing {

using namespace eng;
using namespace eng::testing;
namespace {

// Checks how a bus gets its parts and settings before it drives. The binding tests empty the wheel
// slots of a finished chassis and let Generate fill them again by object name, while the scene
// tests read a JSON bus through the reflected field tables and compare the components that come
// out. The remaining tests cover input clamping, the handbrake hold between frame and step
// writers, and what is logged when parts are missing. Each test has its own world, but the type
// registry is shared by the whole process, so registration must not be repeated carelessly.
class WheelBinding : public ::testing::Test {
  protected:
    VehiclePhysics* Chassis(bool six) {
        BusChassisPlan plan;
        plan.sixWheels = six;
        VehiclePhysics* v = w.AddBus(plan);
        expected = v->wheels;
        // The slots are emptied but not removed, because the size of the list decides which set of
        // names Generate binds.
        for (VehicleWheel& slot : v->wheels) slot = {};
        return v;
    }
    BusTestWorld w;
    // The chassis builder's own binding, copied before the slots are cleared, as the answer to
    // compare with.
    std::vector<VehicleWheel> expected;
};

TEST(WheelBindingBySize, GenerateBindsFourOrSixSlotsByTheirObjectNames) {
    for (bool six : {false, true}) {
        // A new world for each size, so that no wheels of the previous bus, which bear the same
        // names, are still around.
        BusTestWorld fresh;
        BusChassisPlan plan;
        plan.sixWheels = six;
        VehiclePhysics* v = fresh.AddBus(plan);
        std::vector<VehicleWheel> built = v->wheels;
        for (VehicleWheel& slot : v->wheels) slot = {};
        v->Generate();
        ASSERT_EQ(v->wheels.size(), six ? 6u : 4u);
        for (size_t i = 0; i < built.size(); ++i) {
            EXPECT_EQ(v->wheels[i].collider, built[i].collider) << "slot " << i + 1;
            EXPECT_EQ(v->wheels[i].model, built[i].model) << "slot " << i + 1;
        }
        EXPECT_EQ(v->wheels[0].collider->gameObject().name(), "WheelFL_Colliders");
        EXPECT_EQ(v->wheels[3].model->gameObject().name(), "WheelRR");
        // Generate has to refresh the wheel set as well as the slots; the count would differ if it
        // covered only some of them.
        EXPECT_EQ(v->wheelSet().count(), static_cast<int>(built.size()));
        // Running it again gives the same binding.
        v->Generate();
        EXPECT_EQ(v->wheels[2].collider, built[2].collider);
    }
}

TEST_F(WheelBinding, GenerateStopsAtTheFirstMissingOrSwitchedOffName) {
    VehiclePhysics* v = Chassis(false);
    GameObject::Find("WheelRL")->SetActive(false);  // switched-off parts are not found
    v->Generate();
    EXPECT_EQ(v->wheels[0].collider, expected[0].collider);
    EXPECT_EQ(v->wheels[1].model, expected[1].model);
    EXPECT_EQ(v->wheels[2].collider, expected[2].collider);  // its collider came first
    // The collider of a slot is looked up before its model, so slot index 2 is left half bound.
    // Index 3 is not reached, although its own objects are still active.
    EXPECT_EQ(v->wheels[2].model, nullptr);
    EXPECT_EQ(v->wheels[3].collider, nullptr);
    EXPECT_TRUE(w.world.Logged("'WheelRL'"));
}

TEST_F(WheelBinding, GenerateRefusesASetOfAnotherSize) {
    VehiclePhysics* v = Chassis(false);
    // Five matches neither the four-wheel nor the six-wheel set. The loop below checks that
    // Generate then binds nothing at all, not even the four names it could have found.
    v->wheels.resize(5);
    v->Generate();
    EXPECT_TRUE(w.world.Logged("5 slots"));
    for (const VehicleWheel& slot : v->wheels) EXPECT_EQ(slot.collider, nullptr);
}

TEST(VehicleInputs, ValuesAreClampedAndNonNumbersReadAsZero) {
    BusTestWorld w;
    VehiclePhysics* v = w.AddBus();
    struct Case {
        // The brake column also serves the handbrake. Steer and throttle keep their sign within -1
        // to 1, brakes run from 0 to 1: -0.5 stays -0.5 for steering but becomes 0 for braking.
        // Infinity counts as a non-number and gives 0, not the upper limit.
        float in, steer, throttle, brake;
    } cases[] = {{0.5f, 0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f, 0.0f},
                 {3.0f, 1.0f, 1.0f, 1.0f}, {-3.0f, -1.0f, -1.0f, 0.0f},
                 {NAN, 0.0f, 0.0f, 0.0f},  {INFINITY, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        v->SetInputs(c.in, c.in, c.in, c.in);
        EXPECT_EQ(v->steerInput(), c.steer) << c.in;
        EXPECT_EQ(v->throttleInput(), c.throttle) << c.in;
        EXPECT_EQ(v->brakeInput(), c.brake) << c.in;
        EXPECT_EQ(v->handbrakeInput(), c.brake) << c.in;
    }
}

// Writes like the game's input component: every physics step.
class StepWriter : public Component {
  public:
    VehiclePhysics* vehicle = nullptr;
    float value = 0.0f;
    // With the default value of 0 this overwrites whatever a frame writer set, on every physics
    // step.
    void FixedUpdate() override { vehicle->SetHandbrakeInput(value); }
};
// Writes like the parking panel: every frame, while it is engaged.
class FrameWriter : public Component {
  public:
    VehiclePhysics* vehicle = nullptr;
    bool engaged = false;
    // When not engaged it writes nothing, not even a zero, so letting go relies on the vehicle
    // dropping the held value by itself.
    void Update() override {
        if (engaged) vehicle->SetHandbrakeInput(1.0f);
    }
};
// Records what the physics step applied.
class Probe : public Component {
  public:
    VehiclePhysics* vehicle = nullptr;
    std::vector<float> applied;
    // Takes one sample per frame, so a drop that lasts a single frame still shows up in the list.
    void Update() override { applied.push_back(vehicle->appliedHandbrake()); }
};

TEST(HandbrakeHold, AValueWrittenEachFrameOutlastsAWriterThatZeroesItEachStep) {
    BusTestWorld w;
    w.AddFlatGround();
    VehiclePhysics* v = w.AddBus();
    GameObject* panel = GameObject::Create("Panel");
    auto* input = panel->AddComponent<StepWriter>();
    auto* parking = panel->AddComponent<FrameWriter>();
    auto* probe = panel->AddComponent<Probe>();
    input->vehicle = parking->vehicle = probe->vehicle = v;
    w.Run(0.5f);
    EXPECT_EQ(v->appliedHandbrake(), 0.0f);

    parking->engaged = true;
    w.Run(0.1f);
    // Samples from the first 0.1 s are dropped, as the hold may not have reached the physics step
    // in the earliest of them.
    probe->applied.clear();
    w.Run(1.0f);
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(probe->applied.empty());
    for (float a : probe->applied) EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(v->handbrakeInput(), 1.0f);  // the last write, read back as written

    // Released: gone within two frames although nothing writes a zero but the input component.
    parking->engaged = false;
    w.world.StepFrames(2);
    probe->applied.clear();
    w.Run(0.5f);
    for (float a : probe->applied) EXPECT_EQ(a, 0.0f);

    // The input component's own value still counts when it is the larger one.
    input->value = 0.6f;
    // The parking writer has been silent for half a second, so no held 1 is left to hide the 0.6.
    w.world.StepFrames(3);
    EXPECT_FLOAT_EQ(v->appliedHandbrake(), 0.6f);
}

TEST(VehicleFaults, ABusWithoutABodySaysSoOnceAndDoesNotMove) {
    BusTestWorld w;
    GameObject* o = GameObject::Create("Broken");
    auto* v = o->AddComponent<VehiclePhysics>();
    v->SetThrottleInput(1.0f);
    w.Run(1.0f);
    EXPECT_TRUE(w.world.Logged("no Rigidbody"));
    // One second covers many physics steps, so a count of 1 shows that the fault is not logged
    // again on each step.
    EXPECT_EQ(w.world.ErrorCount(), 1);
    EXPECT_EQ(v->speed(), 0.0f);
}

TEST(VehicleFaults, AnEmptyWheelSlotIsReportedAndTheOthersStillWork) {
    BusTestWorld w;
    w.AddFlatGround();
    GameObject* root = BuildBusChassis();
    auto* v = root->GetComponent<VehiclePhysics>();
    // The empty slot is added before the first step, so the vehicle meets it when it first sets up
    // its wheels. It has index 4 and is reported as slot 5, since messages count from 1.
    v->wheels.push_back({});
    // AddBus is not used here, so the world's bus pointer has to be set by hand.
    w.bus = v;
    w.Run(0.5f);
    EXPECT_TRUE(w.world.Logged("wheel slot 5 has no wheel collider"));
    v->SetThrottleInput(1.0f);
    w.Run(3.0f);
    EXPECT_GT(v->speed(), 1.0f);
}

// A camera rig component as the game authors it: the two package modes as fields.
class TestCameraRig : public Component {
  public:
    // The modes are held by value, so a scene file writes each as a nested record of fields and
    // not as a reference to another component.
    DriverCameraMode driver;
    OrbitCameraMode orbit;
};

class SceneFields : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool registered = false;  // field tables append on every registration
        if (!registered)
            Reflect<TestCameraRig>("TestCameraRig")
                .Field("Driver", &TestCameraRig::driver)
                .Field("Orbit", &TestCameraRig::orbit);
        registered = true;
        // The clip must be among the assets before a document is read, because hornClip refers to
        // it by name. Unlike the registration above, this is repeated for each test, since each
        // has a new engine.
        w.engine().assets().Add(synth::MakeClip("horn", synth::Sine(300.0f, 0.2f)));
    }
    // A document that does not parse fails the test at once. One that parses but cannot be built
    // only leaves its message in lastError, so a test can expect that error.
    std::vector<GameObject*> Read(const nlohmann::json& doc) {
        std::string error;
        auto parsed = SceneDocument::FromJson(doc, "bus.json", error);
        if (!parsed) {
            ADD_FAILURE() << error;
            return {};
        }
        SceneReader reader(w.engine());
        auto roots = reader.Read(*parsed, {});
        lastError = reader.error();
        return roots;
    }
    BusTestWorld w;
    std::string lastError;
};

nlohmann::json BusDocument() {
    using nlohmann::json;
    json wheels = json::array();
    json objects = json::array();
    // References are plain ids: "vehicle" 3 and "collider" 11 point at components, "model" 20 at
    // an object. The wheels come later in the document than the bus that refers to them, so the
    // reader has to cope with ids it has not met yet. VehiclePhysics must stay second in this
    // array, because the error test reaches it by index.
    json busComponents = json::array({
        {{"type", "Rigidbody"}, {"id", 2}, {"fields", {{"mass", 1000.0}}}},
        {{"type", "VehiclePhysics"},
         {"id", 3},
         {"fields",
          {{"mass", 11000.0},
           {"maxSteerAngle", 33.0},
           {"driveSecondRearAxle", true},
           {"wheels",
            json::array({{{"collider", 11}, {"model", 20}}, {{"collider", 13}, {"model", 21}}})},
           {"powertrain",
            {{"torqueCurve", json::array({json::array({700, 500}), json::array({1500, 900}),
                                          json::array({2300, 600})})},
             {"gearRatios", json::array({3.0, 1.5, 1.0})},
             {"finalDrive", 5.0}}}}}},
        {{"type", "VehicleSound"}, {"id", 4}, {"fields", {{"vehicle", 3}, {"hornClip", "horn"}}}},
        {{"type", "TestCameraRig"},
         {"id", 5},
         {"fields",
          {{"Driver", {{"fieldOfView", 80.0}}},
           {"Orbit", {{"distance", 14.0}, {"maxDistance", 40.0}}}}}},
    });
    // The bus must stay the first object for the same reason.
    objects.push_back(
        {{"id", 1}, {"name", "Bus"}, {"tag", "Player"}, {"components", busComponents}});
    objects.push_back({{"id", 10},
                       {"name", "WheelFL_Colliders"},
                       {"parent", 1},
                       {"components", json::array({{{"type", "WheelCollider"}, {"id", 11}}})}});
    objects.push_back({{"id", 12},
                       {"name", "WheelFR_Colliders"},
                       {"parent", 1},
                       {"components", json::array({{{"type", "WheelCollider"}, {"id", 13}}})}});
    objects.push_back({{"id", 20}, {"name", "WheelFL"}, {"parent", 1}});
    objects.push_back({{"id", 21}, {"name", "WheelFR"}, {"parent", 1}});
    return {{"format", 1}, {"name", "bus"}, {"objects", objects}};
}

TEST_F(SceneFields, ABusTemplateCarriesMassesCurveGearsClipsWheelsAndCameraSettings) {
    auto roots = Read(BusDocument());
    ASSERT_EQ(roots.size(), 1u) << lastError;
    auto* v = roots[0]->GetComponent<VehiclePhysics>();
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->mass, 11000.0f);
    EXPECT_FLOAT_EQ(v->maxSteerAngle, 33.0f);
    EXPECT_TRUE(v->driveSecondRearAxle);
    // Two authored slots stay two; the list is not filled up to a full set of wheels.
    ASSERT_EQ(v->wheels.size(), 2u);
    EXPECT_EQ(v->wheels[1].collider->gameObject().name(), "WheelFR_Colliders");
    EXPECT_EQ(v->wheels[0].model->gameObject().name(), "WheelFL");
    ASSERT_EQ(v->powertrain.torqueCurve.size(), 3u);
    // Each inner pair of the authored curve becomes one Vec2, with the rpm in x and the torque in
    // y.
    EXPECT_EQ(v->powertrain.torqueCurve[1], Vec2(1500, 900));
    EXPECT_EQ(v->powertrain.gearRatios, (std::vector<float>{3.0f, 1.5f, 1.0f}));
    EXPECT_FLOAT_EQ(v->powertrain.finalDrive, 5.0f);
    EXPECT_FLOAT_EQ(v->powertrain.idleRpm, 600.0f);  // not authored: the default
    auto* sound = roots[0]->GetComponent<VehicleSound>();
    EXPECT_EQ(sound->vehicle, v);
    ASSERT_NE(sound->hornClip, nullptr);
    EXPECT_EQ(sound->hornClip->name(), "horn");
    auto* rig = roots[0]->GetComponent<TestCameraRig>();
    EXPECT_FLOAT_EQ(rig->driver.fieldOfView, 80.0f);
    EXPECT_FLOAT_EQ(rig->orbit.distance, 14.0f);
    EXPECT_FLOAT_EQ(rig->orbit.maxDistance, 40.0f);
    // Only distance and maxDistance are authored for this mode, so minDistance must keep its
    // default.
    EXPECT_FLOAT_EQ(rig->orbit.minDistance, 3.0f);
}

TEST_F(SceneFields, AWrongValueOrUnknownFieldIsOneErrorLineAndLoadsNothing) {
    struct Case {
        // An empty "where" puts the bad field on the component itself; otherwise it goes inside
        // the nested record of that name.
        std::string where, bad;
        nlohmann::json value;
    } cases[] = {
        {"powertrain", "gearRatios", "fast"},
        {"powertrain", "turbo", 1.0},
        {"", "maxSteerAngle", "wide"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = BusDocument();
        // Taken by reference, so that the assignment below changes the document and not a copy of
        // its fields.
        auto& fields = doc["objects"][0]["components"][1]["fields"];
        if (c.where.empty())
            fields[c.bad] = c.value;
        else
            fields[c.where][c.bad] = c.value;
        w.world.ClearLog();
        auto roots = Read(doc);
        EXPECT_TRUE(roots.empty()) << c.bad;
        EXPECT_NE(lastError.find(c.bad), std::string::npos) << lastError;
        // The fault sits in one component, yet the bus object must not exist either: a refused
        // document leaves nothing half built behind.
        EXPECT_EQ(w.engine().FindObject("Bus"), nullptr) << c.bad;
    }
}

TEST(VehicleTypes, RegistrationIsSafeTwiceAndListsTheCallableMethods) {
    RegisterVehicleTypes();
    RegisterVehicleTypes();
    const TypeInfo* physics = TypeRegistry::Get().Find("VehiclePhysics");
    const TypeInfo* sound = TypeRegistry::Get().Find("VehicleSound");
    ASSERT_NE(physics, nullptr);
    ASSERT_NE(sound, nullptr);
    // These names are what callers use to reach the methods at run time, so a renamed registration
    // would break them without a compile error.
    for (const char* m :
         {"Generate", "SetSteerInput", "SetThrottleInput", "SetBrakeInput", "SetHandbrakeInput"})
        EXPECT_NE(physics->FindMethod(m), nullptr) << m;
    for (const char* m : {"Horn", "SpecialHorn", "BrakeHold", "BrakeRelease", "BrakeStop"})
        EXPECT_NE(sound->FindMethod(m), nullptr) << m;
    // A second registration must not duplicate the record fields.
    int curveFields = 0;
    // Counting one known name, and not the size of the table, keeps the check valid when
    // Powertrain gains fields.
    for (const auto& f : detail::StructTable<Powertrain>())
        curveFields += f.name == "torqueCurve" ? 1 : 0;
    EXPECT_EQ(curveFields, 1);
}

}  // namespace
}  // namespace pkg::testing

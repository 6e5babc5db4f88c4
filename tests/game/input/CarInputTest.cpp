// The bus's input component on a real bus: bounded steps per physics step, the three steering
// sources chosen by the stored mode, the hooks the on-screen controls call, the overridable
// operations, and the read-out overlay.
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/input/TestInput.h"
#include "tests/game/input/InputTestWorld.h"

namespace trayek::testing {
namespace {

// Checks the path from a control to the bus. A hook writes one of the static amounts in GameInput,
// each physics step moves the matching CarInput output toward it, and the same step hands that
// output to VehiclePhysics. Tests that skip the hooks write the amounts themselves and then count
// physics steps, so the expected values are multiples of the step sizes. The steering mode goes
// through PlayerPrefs, and the input reads it from there. Because the amounts are static, the base
// fixture zeroes them before every test; otherwise a pedal held in one test would still be held in
// the next.
TEST(CarInputStep, MovesByAtMostOneStepAndLandsOnTheTarget) {
    struct Case {
        float current, target, step, expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.1f, 0.1f},      {0.0f, 0.05f, 0.1f, 0.05f},  // within a step: the target
        {0.9f, 1.0f, 0.1f, 1.0f},      {1.0f, 0.0f, 0.4f, 0.6f},   {0.0f, -1.0f, 0.2f, -0.2f},
        {-0.3f, -0.25f, 0.1f, -0.25f}, {0.5f, 0.5f, 0.05f, 0.5f},  {0.2f, 3.0f, 0.4f, 0.6f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CarInput::StepToward(c.current, c.target, c.step), c.expected)
            << c.current << " toward " << c.target << " by " << c.step;
}

// Puts a bus with a CarInput on flat ground. A test body starts with one physics step already run
// and every output still at 0.
class CarInputTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        AddGround();
        AddBus();
        PhysicsSteps(1);  // starts the components: the input takes the bus's vehicle physics
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use
        // carInput and bus without checking them.
        ASSERT_EQ(carInput->vehicleController, bus);
    }
};

// Steering moves 0.1 per physics step, so full lock takes ten steps in either direction.
TEST_F(CarInputTest, ButtonModeStepsTheSteerToTheButtonAmountAndBack) {
    SetSteeringMode("Tombol");
    GameInput::steerAmount = 1.0f;
    for (int i = 1; i <= 10; ++i) {
        PhysicsSteps(1);
        // The steps on the way are compared with a tolerance because repeated float additions of
        // 0.1 drift. The tenth is checked exactly below: the rest is then within one step, and the
        // output takes the target itself.
        if (i < 10) {
            EXPECT_NEAR(carInput->Steer, 0.1f * static_cast<float>(i), 1e-5f) << "step " << i;
        }
        // The bus holds the new value in the same step, not one step later.
        EXPECT_EQ(bus->steerInput(), carInput->Steer) << "step " << i;
    }
    EXPECT_EQ(carInput->Steer, 1.0f);  // exactly, after ten steps
    GameInput::steerAmount = 0.0f;
    PhysicsSteps(1);
    EXPECT_NEAR(carInput->Steer, 0.9f, 1e-5f);
    // One step down was already taken, so nine more make the ten from 1 to 0.
    PhysicsSteps(9);
    EXPECT_EQ(carInput->Steer, 0.0f);

    GameInput::steerAmount = 0.05f;  // within one step of the target
    PhysicsSteps(1);
    EXPECT_EQ(carInput->Steer, 0.05f);
}

// Going from 0 to 1 takes twenty steps of 0.05 for the throttle, five of 0.2 for the brake and
// three of 0.4 for the handbrake. All three are pressed together to show that none waits for
// another. The counts below are running totals from the first step.
TEST_F(CarInputTest, PedalsAndHandbrakeStepAtTheirOwnRates) {
    GameInput::accelAmount = 1.0f;
    GameInput::brakeAmount = 1.0f;
    GameInput::handbrakeAmount = 1.0f;
    PhysicsSteps(1);
    EXPECT_FLOAT_EQ(carInput->Accell, 0.05f);
    EXPECT_FLOAT_EQ(carInput->Brake, 0.2f);
    EXPECT_FLOAT_EQ(carInput->Handbrake, 0.4f);
    PhysicsSteps(1);
    EXPECT_FLOAT_EQ(carInput->Handbrake, 0.8f);
    // The third step would reach 1.2; it stops at the target, 1.
    PhysicsSteps(1);
    EXPECT_EQ(carInput->Handbrake, 1.0f);
    PhysicsSteps(2);
    EXPECT_EQ(carInput->Brake, 1.0f);  // five steps
    PhysicsSteps(14);
    EXPECT_LT(carInput->Accell, 1.0f);  // nineteen steps
    PhysicsSteps(1);
    EXPECT_EQ(carInput->Accell, 1.0f);  // twenty
    EXPECT_EQ(bus->throttleInput(), 1.0f);
    EXPECT_EQ(bus->brakeInput(), 1.0f);
    EXPECT_EQ(bus->handbrakeInput(), 1.0f);
}

TEST_F(CarInputTest, TiltModeStepsTowardTheDeviceTiltUnscaled) {
    SetSteeringMode("Tilt");
    engine().input().SetAcceleration({0.35f, -0.9f, 0.1f});
    GameInput::steerAmount = -1.0f;  // the buttons are not read in this mode
    PhysicsSteps(3);
    EXPECT_NEAR(carInput->Steer, 0.3f, 1e-5f);
    // 0.05 is left after three steps, less than one step, so the fourth lands on the tilt exactly.
    PhysicsSteps(1);
    EXPECT_EQ(carInput->Steer, 0.35f);
    // No limit of its own: the steer output goes past 1, the vehicle takes it as full lock.
    engine().input().SetAcceleration({1.7f, 0.0f, 0.0f});
    // From 0.35 to 1.7 is 1.35, which is thirteen full steps of 0.1 and a shorter fourteenth.
    PhysicsSteps(14);
    EXPECT_EQ(carInput->Steer, 1.7f);
    EXPECT_EQ(bus->steerInput(), 1.0f);
}

// The wheel is the fallback: a mode that is neither "Tombol" nor "Tilt" ends here. The comparison
// is case-sensitive, which is why "tombol" steers by the wheel and not by the buttons. The output
// is the wheel angle over Setir::maxAngle, here 250 / 500 = 0.5.
TEST_F(CarInputTest, EveryOtherModeTakesTheWheelDirectly) {
    GameInput::steerAmount = -1.0f;
    Setir::wheelAngle = 250.0f;
    for (const char* mode : {"", "Setir", "tombol", "Joystick"}) {
        SetSteeringMode(mode);
        // Back to 0 so that each mode has to make the whole jump to 0.5 in a single step. Left at
        // 0.5, the output would pass even with a step limit.
        carInput->Steer = 0.0f;
        PhysicsSteps(1);
        EXPECT_EQ(carInput->Steer, 0.5f) << "mode \"" << mode << "\"";  // no step limit
    }
    eng::PlayerPrefs::DeleteKey("Setir");  // absent
    // -90 / 500 = -0.18, reached from 0.5 in one step although the key is no longer stored.
    Setir::wheelAngle = -90.0f;
    PhysicsSteps(1);
    EXPECT_FLOAT_EQ(carInput->Steer, -0.18f);
    EXPECT_FLOAT_EQ(bus->steerInput(), -0.18f);
}

// The mode is read again in every step and not kept from the start. The output itself carries over
// between modes, so a change of source never resets it.
TEST_F(CarInputTest, AStoredModeChangeTakesEffectOnTheNextStep) {
    SetSteeringMode("Tombol");
    GameInput::steerAmount = 1.0f;
    Setir::wheelAngle = -500.0f;
    PhysicsSteps(5);
    EXPECT_NEAR(carInput->Steer, 0.5f, 1e-5f);
    SetSteeringMode("Setir");
    PhysicsSteps(1);
    // -500 / 500 = -1, a jump of 1.5 from the 0.5 the buttons had reached.
    EXPECT_EQ(carInput->Steer, -1.0f);
    SetSteeringMode("Tilt");
    engine().input().SetAcceleration({0.0f, -1.0f, 0.0f});
    PhysicsSteps(1);
    EXPECT_NEAR(carInput->Steer, -0.9f, 1e-5f);  // from where the wheel left it, one step
}

// Releasing uses the same step sizes as pressing, so the outputs reach 0 in the order handbrake,
// brake, steer, throttle.
TEST_F(CarInputTest, AfterTheFinishEveryOutputRunsDownAtItsOwnStep) {
    SetSteeringMode("Tombol");
    GameInput::steerAmount = GameInput::accelAmount = GameInput::brakeAmount =
        GameInput::handbrakeAmount = 1.0f;
    // Twenty steps bring even the slowest output, the throttle, up to 1.
    PhysicsSteps(20);
    // The trip controller zeroes the amounts on the finish.
    GameInput::steerAmount = GameInput::accelAmount = GameInput::brakeAmount =
        GameInput::handbrakeAmount = 0.0f;
    PhysicsSteps(1);
    EXPECT_NEAR(carInput->Steer, 0.9f, 1e-5f);
    EXPECT_NEAR(carInput->Accell, 0.95f, 1e-5f);
    EXPECT_NEAR(carInput->Brake, 0.8f, 1e-5f);
    EXPECT_NEAR(carInput->Handbrake, 0.6f, 1e-5f);
    // Three steps since the release: the handbrake went 0.6, 0.2, 0, while the brake is still near
    // 0.4.
    PhysicsSteps(2);
    EXPECT_EQ(carInput->Handbrake, 0.0f);
    EXPECT_GT(carInput->Brake, 0.0f);
    // Six steps since the release, and the brake needs five.
    PhysicsSteps(3);
    EXPECT_EQ(carInput->Brake, 0.0f);
    // Ten steps: the steer has arrived and the throttle is about halfway, near 0.5.
    PhysicsSteps(4);
    EXPECT_EQ(carInput->Steer, 0.0f);
    EXPECT_GT(carInput->Accell, 0.0f);
    PhysicsSteps(10);
    EXPECT_EQ(carInput->Accell, 0.0f);
    EXPECT_EQ(bus->throttleInput(), 0.0f);
}

// The hooks are called by name, as a scene binding calls them. They belong to an object of their
// own, yet reach the bus because the amounts they write are static. Neither sign nor size is
// limited here.
TEST_F(CarInputTest, TheHooksStoreAnyAmountUnchanged) {
    auto* hooks = world.CreateWith<GameInput>("Kontrol");
    ASSERT_TRUE(eng::TypeRegistry::Call(*hooks, "VehicleAccel", 0.75f));
    ASSERT_TRUE(eng::TypeRegistry::Call(*hooks, "VehicleSteer", -3.5f));
    ASSERT_TRUE(eng::TypeRegistry::Call(*hooks, "VehicleBrake", 7.0f));
    // An int argument is accepted for the hook and arrives as 1.0.
    ASSERT_TRUE(eng::TypeRegistry::Call(*hooks, "VehicleHandbrake", 1));
    EXPECT_EQ(GameInput::accelAmount, 0.75f);
    EXPECT_EQ(GameInput::steerAmount, -3.5f);
    EXPECT_EQ(GameInput::brakeAmount, 7.0f);
    EXPECT_EQ(GameInput::handbrakeAmount, 1.0f);
}

// Runs the whole chain: touch, UI event, bound call, hook, static amount, throttle, and a bus that
// really moves.
TEST_F(CarInputTest, AnOnScreenPedalDrivesTheBus) {
    // The pedal's press and release are bound in the scene to the throttle hook.
    auto* hooks = world.CreateWith<GameInput>("Kontrol");
    auto* pedal = AddBox<eng::UiImage>("Gas", AddCanvas(), {1150, 120}, {120, 160});
    auto* trigger = pedal->gameObject().AddComponent<eng::PointerEventTrigger>();
    // Each binding calls VehicleAccel with a fixed amount. The release needs its own binding with
    // 0, since the amount stays as last written until another call changes it.
    auto bind = [&](eng::PointerEventType type, float amount) {
        eng::UiCall call;
        call.target = &hooks->gameObject();
        call.method = "VehicleAccel";
        call.arg = eng::UiCallArg::Float;
        call.floatArg = amount;
        trigger->triggers.push_back({type, {call}});
    };
    bind(eng::PointerEventType::PointerDown, 1.0f);
    bind(eng::PointerEventType::PointerUp, 0.0f);

    // The touch is at the centre of the pedal's box, in screen pixels.
    engine().input().TouchDown(0, {1150, 120});
    world.StepSeconds(3.0f);
    EXPECT_EQ(GameInput::accelAmount, 1.0f);
    EXPECT_EQ(carInput->Accell, 1.0f);
    EXPECT_GT(bus->speed(), 2.0f);
    EXPECT_GT(bus->transform().position().z, 2.0f);
    engine().input().TouchUp(0);
    world.StepFrames(1);
    EXPECT_EQ(GameInput::accelAmount, 0.0f);
    // The throttle needs twenty physics steps to run down from 1, so these frames must cover at
    // least that many.
    world.StepFrames(30);
    EXPECT_EQ(bus->throttleInput(), 0.0f);
    EXPECT_EQ(world.ErrorCount(), 0);
}

// The missing vehicle is reported once, not in each of the ten steps. The fixture's own bus is in
// the scene as well and adds no error.
TEST_F(CarInputTest, ABusWithoutVehiclePhysicsIsOneErrorLine) {
    auto* lone = world.CreateWith<CarInput>("NotABus");
    GameInput::accelAmount = 1.0f;
    PhysicsSteps(10);
    EXPECT_EQ(lone->vehicleController, nullptr);
    EXPECT_FLOAT_EQ(lone->Accell, 0.5f);  // its outputs still follow the controls
    ASSERT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("CarInput on \"NotABus\": no VehiclePhysics"));
}

// An input component of another kind: its own targets, and a record of the calls.
class ScriptedInput : public CarInput {
  public:
    std::vector<std::string> calls;
    // When false, the call is still recorded but nothing is handed to the bus.
    bool apply = true;
    // Sets its targets outright and never calls the base, so neither GameInput nor the step sizes
    // have a say.
    void GetInput() override {
        calls.push_back("GetInput");
        Steer = -0.25f;
        Accell = 0.5f;
    }
    void ApplyInput() override {
        calls.push_back("ApplyInput");
        if (apply) CarInput::ApplyInput();
    }
};

TEST_F(CarInputTest, EachStepRunsTheOverriddenGetInputThenApplyInput) {
    // Two input components would both write to the same bus, so the fixture's one goes first. The
    // carInput pointer must not be used after this.
    eng::Destroy(carInput);
    world.StepFrames(1);
    auto* scripted = bus->gameObject().AddComponent<ScriptedInput>();
    GameInput::accelAmount = 1.0f;
    PhysicsSteps(2);
    EXPECT_EQ(scripted->calls,
              (std::vector<std::string>{"GetInput", "ApplyInput", "GetInput", "ApplyInput"}));
    EXPECT_EQ(bus->steerInput(), -0.25f);
    EXPECT_EQ(bus->throttleInput(), 0.5f);
    scripted->apply = false;
    // GetInput sets this back to 0.5 in the next step. The bus keeping 0.1, neither 0 nor 0.5,
    // shows that nothing was applied.
    scripted->Accell = 0.0f;
    bus->SetThrottleInput(0.1f);
    PhysicsSteps(1);
    EXPECT_EQ(bus->throttleInput(), 0.1f);
}

TEST_F(CarInputTest, TheReadOutShowsTheInputsTheBusHolds) {
    eng::GameObject* canvas = AddCanvas();
    auto* overlay = world.CreateWith<TestInput>("TestInput");
    overlay->Setir = AddBox<eng::Text>("Setir", canvas, {100, 700}, {200, 20});
    overlay->Gas = AddBox<eng::Text>("Gas", canvas, {100, 680}, {200, 20});
    overlay->rem = AddBox<eng::Text>("rem", canvas, {100, 660}, {200, 20});
    overlay->Handrem = AddBox<eng::Text>("Handrem", canvas, {100, 640}, {200, 20});
    SetSteeringMode("Tombol");
    GameInput::steerAmount = -1.0f;
    GameInput::accelAmount = 1.0f;
    GameInput::brakeAmount = 0.5f;
    GameInput::handbrakeAmount = 1.0f;
    PhysicsSteps(1);
    // The overlay was given only its texts; it found the bus by itself.
    EXPECT_EQ(overlay->player, &bus->gameObject());
    EXPECT_EQ(overlay->vehicleController, bus);
    EXPECT_EQ(overlay->Setir->text, "-0.1");
    EXPECT_EQ(overlay->Gas->text, "0.05");
    EXPECT_EQ(overlay->rem->text, "0.2");
    // The handbrake shown is the one the bus braked with, which it took up in its next step.
    EXPECT_EQ(overlay->Handrem->text, "0");
    PhysicsSteps(1);
    EXPECT_EQ(overlay->Handrem->text, "0.4");
    // Twenty steps in all: enough for the slowest output, the throttle, to show a plain "1". The
    // brake stopped at its amount of 0.5 on the third step.
    PhysicsSteps(18);
    EXPECT_EQ(overlay->Setir->text, "-1");
    EXPECT_EQ(overlay->Gas->text, "1");
    EXPECT_EQ(overlay->rem->text, "0.5");
    EXPECT_EQ(overlay->Handrem->text, "1");
}

TEST_F(CarInputTest, TheReadOutWithoutABusIsOneErrorLine) {
    // The bus stays in the scene; only its tag is gone, and the overlay looks for the tag.
    bus->gameObject().SetTag("Untagged");
    auto* overlay = world.CreateWith<TestInput>("TestInput");
    overlay->Gas = AddBox<eng::Text>("Gas", AddCanvas(), {100, 680}, {200, 20});
    // A marker that would be overwritten if the overlay wrote anything without a bus.
    overlay->Gas->text = "-";
    world.StepFrames(5);
    EXPECT_EQ(overlay->Gas->text, "-");
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("TestInput on \"TestInput\": no bus tagged \"Player\""));
}

}  // namespace
}  // namespace trayek::testing

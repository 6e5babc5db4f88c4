// The dashboard, the engine sound's clip and the stand-alone wiper on a real bus: needles and
// read-outs from its engine and speed, clips swapped once per camera view, wipers switched.
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraController.h"
#include "game/input/EngineSound.h"
#include "game/input/PlainDecimal.h"
#include "game/input/SpeedoMeter.h"
#include "game/input/wiper.h"
#include "packages/vehicle/VehicleSound.h"
#include "tests/game/input/InputTestWorld.h"

namespace trayek::testing {
namespace {

// Checks the two number formats, then what the dashboard, the engine sound and the wiper do with a
// running scene. SpeedoMeter finds the bus by its tag and each frame turns engine revolutions and
// road speed into needle angles and texts. EngineSound watches the camera's mode and puts the
// matching clip on the AudioSource, which VehicleSound then plays. The fixtures build on each
// other: the sound tests add a source and clips to the bus that the dashboard tests let settle,
// while the wiper tests need no bus.
TEST(PlainDecimalFormat, WritesTheShortestDecimalWithoutAnExponent) {
    // Shortest means the fewest digits that still read back as the same float, hence 0.33333334
    // for a third. Negative zero loses its sign.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},        {-0.0f, "0"},
        {1.0f, "1"},        {0.1f, "0.1"},
        {-0.05f, "-0.05"},  {812.5f, "812.5"},
        {600.0f, "600"},    {1234567.0f, "1234567"},
        {1e-5f, "0.00001"}, {2.5e10f, "25000000000"},
        {0.18f, "0.18"},    {1.0f / 3.0f, "0.33333334"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(PlainDecimal::Format(value), text) << value;
    EXPECT_EQ(PlainDecimal::Format(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(PlainDecimal::Format(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(SpeedoMeterReadout, ShowsWholeRevolutionsInStepsOfTen) {
    // The value is rounded once, straight to tens: 2344.9 gives 2340, where rounding to 2345 first
    // would lead to 2350. An exact half goes up, as 12345 shows, and a small negative value reads
    // "0" without a minus sign.
    const std::pair<float, const char*> cases[] = {
        {600.0f, "600"},     {2347.6187f, "2350"}, {2344.9f, "2340"}, {812.5f, "810"},
        {0.0f, "0"},         {4.9f, "0"},          {-4.9f, "0"},      {-812.5f, "-810"},
        {10000.0f, "10000"}, {12345.0f, "12350"},
    };
    for (auto [rpm, text] : cases) EXPECT_EQ(SpeedoMeter::RpmReadout(rpm), text) << rpm;
    // Unlike PlainDecimal, the read-out never shows a name for these; both read as 0.
    EXPECT_EQ(SpeedoMeter::RpmReadout(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(SpeedoMeter::RpmReadout(std::numeric_limits<float>::infinity()), "0");
}

// A bus at idle with its VehicleSound, which supplies the revolutions and the gear that the
// dashboard shows.
class InstrumentsTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        AddGround();
        AddBus();
        sound = bus->gameObject().AddComponent<pkg::VehicleSound>();
        world.StepSeconds(1.0f);  // settles on its springs, engine at idle
    }

    // Builds the dashboard with its needles and texts. They show nothing of the bus until the
    // caller runs a frame. A smaller maxRPM puts the idling engine higher on the scale.
    SpeedoMeter* AddSpeedo(float maxRPM = 10000.0f) {
        eng::GameObject* canvas = AddCanvas();
        auto* s = world.CreateWith<SpeedoMeter>("Speedometer");
        s->maxRPM = maxRPM;
        s->needleRPM = world.Create("JarumRPM");
        s->needleSpeed = world.Create("JarumSpeed");
        s->RPMText = AddBox<eng::Text>("RPM", canvas, {500, 60}, {100, 30});
        s->GearText = AddBox<eng::Text>("Gear", canvas, {600, 60}, {40, 30});
        return s;
    }
    // Euler angles come back within one turn, so a needle at 478 reads 118 here.
    static float NeedleZ(eng::GameObject* needle) { return needle->transform().eulerAngles().z; }

    pkg::VehicleSound* sound = nullptr;
};

// The rev needle runs from 520 at rest to 100 at full scale. 600 of 1200 is half of that, 310. The
// first frame covers a fifth of the 210 degrees to go, 520 - 42 = 478, and the second a fifth of
// the remaining 168, 478 - 33.6 = 444.4.
TEST_F(InstrumentsTest, TheRevNeedleClosesAFifthOfItsDistanceEachFrame) {
    ASSERT_EQ(sound->engineRpm(), 600.0f);  // idling: half of a 1200 scale, as 5000 of 10000
    auto* s = AddSpeedo(1200.0f);
    world.StepFrames(1);
    EXPECT_EQ(s->player, &bus->gameObject());
    EXPECT_FLOAT_EQ(s->percent, 0.5f);
    EXPECT_FLOAT_EQ(s->prevAngle, 520.0f);
    EXPECT_FLOAT_EQ(s->angle, 478.0f);  // toward 310
    EXPECT_NEAR(NeedleZ(s->needleRPM), 118.0f, 1e-2f);
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(s->prevAngle, 478.0f);
    EXPECT_NEAR(s->angle, 444.4f, 1e-3f);
    EXPECT_EQ(s->currentRPM, 600.0f);
    EXPECT_EQ(s->RPMText->text, "600");
    EXPECT_EQ(s->GearText->text, "1");
    // The distance left shrinks by a factor of 0.8 per frame, so after this many it is far below
    // the tolerance.
    world.StepFrames(120);
    EXPECT_NEAR(s->angle, 310.0f, 1e-2f);
}

// 600 of 300 would be twice the scale; the share is held at 1 and the needle settles at 100.
TEST_F(InstrumentsTest, RevolutionsAboveFullScaleStopTheNeedleAtItsEnd) {
    auto* s = AddSpeedo(300.0f);
    world.StepFrames(200);
    EXPECT_EQ(s->percent, 1.0f);
    EXPECT_NEAR(s->angle, 100.0f, 1e-2f);
    EXPECT_NEAR(NeedleZ(s->needleRPM), 100.0f, 1e-2f);
}

// This needle is not smoothed. It stands at 505 minus the clamped share of 250 km/h times 405: 25
// m/s is 90 km/h, a share of 0.36, so 505 - 145.8 = 359.2. Reverse counts as 0 for the needle,
// while currentSpeed keeps its sign.
TEST_F(InstrumentsTest, TheSpeedNeedleFollowsTheRoadSpeedAtOnceAndShowsNoReverse) {
    auto* s = AddSpeedo();
    struct Case {
        float metresPerSecond, kmh, needle;
    };
    const Case cases[] = {{25.0f, 90.0f, 359.2f},
                          {-5.0f, -18.0f, 505.0f},
                          {0.0f, 0.0f, 505.0f},
                          {80.0f, 288.0f, 100.0f}};
    for (const Case& c : cases) {
        body().SetVelocity(bus->transform().forward() * c.metresPerSecond);
        PhysicsSteps(1);  // the bus reads its speed at the start of the step
        EXPECT_NEAR(s->currentSpeed, c.kmh, 1e-3f) << c.metresPerSecond;
        EXPECT_NEAR(s->anglespeed, c.needle, 1e-3f) << c.metresPerSecond;
        // The transform reports the angle within one turn, so 505 is compared as 145.
        EXPECT_NEAR(NeedleZ(s->needleSpeed), eng::math::WrapAngle360(c.needle), 1e-2f)
            << c.metresPerSecond;
    }
}

// Compares the dashboard with the bus after every single frame, through gear changes too, so a
// value shown one frame late would fail. The checks in the loop are fatal to stop at the first bad
// frame.
TEST_F(InstrumentsTest, TheDashboardFollowsTheBusAsItDrives) {
    auto* s = AddSpeedo();
    GameInput::accelAmount = 1.0f;
    int highestGear = 1;
    for (int i = 0; i < 12 * 60; ++i) {
        world.StepFrames(1);
        highestGear = std::max(highestGear, bus->gear());
        ASSERT_EQ(s->GearText->text, std::to_string(sound->gear())) << "frame " << i;
        ASSERT_EQ(s->RPMText->text, SpeedoMeter::RpmReadout(sound->engineRpm())) << "frame " << i;
        // Only digits and a sign: neither a decimal point nor an exponent may slip in at any
        // speed.
        ASSERT_EQ(s->RPMText->text.find_first_not_of("-0123456789"), std::string::npos)
            << "frame " << i << ": " << s->RPMText->text;
        const float kmh = bus->speed() * 3.6f;
        ASSERT_FLOAT_EQ(s->anglespeed, 505.0f - eng::math::Clamp01(kmh / 250.0f) * 405.0f)
            << "frame " << i;
    }
    EXPECT_GT(highestGear, 1);
    EXPECT_GT(s->currentSpeed, 20.0f);
    // 480 corresponds to about 15 km/h, so a speed above 20 puts the needle clearly past it.
    EXPECT_LT(s->anglespeed, 480.0f);
    EXPECT_LT(s->angle, 520.0f);  // the engine is above idle, the rev needle has moved on
}

// The two faults are reported separately and once each, not in every frame. The search for the bus
// goes on afterwards, so a bus tagged later is picked up.
TEST_F(InstrumentsTest, ADashboardWithoutABusOrAScaleSaysSo) {
    bus->gameObject().SetTag("Untagged");
    auto* s = AddSpeedo(0.0f);
    s->RPMText->text = "-";
    world.StepFrames(3);
    EXPECT_EQ(s->RPMText->text, "-");
    EXPECT_EQ(world.ErrorCount(), 2);
    EXPECT_TRUE(world.Logged(
        "SpeedoMeter on \"Speedometer\": maxRPM (0) and maxSpeed (250) must be above 0"));
    EXPECT_TRUE(world.Logged("SpeedoMeter on \"Speedometer\": no bus tagged \"Player\""));
    // Once the bus is there, the needle without a scale rests at its start.
    bus->gameObject().SetTag("Player");
    world.StepFrames(3);
    // With a scale of 0 there is no share to compute, so the needle stays put while the text still
    // shows the revolutions.
    EXPECT_EQ(s->angle, 520.0f);
    EXPECT_EQ(s->RPMText->text, "600");
}

// Adds the engine's AudioSource and an EngineSound to the bus. The camera is left to each test,
// because it matters whether it exists when EngineSound first looks for it.
class EngineSoundTest : public InstrumentsTest {
  protected:
    void SetUp() override {
        InstrumentsTest::SetUp();
        source = bus->gameObject().AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
        sound->engineSource = source;
        // With no clip from the vehicle sound, any clip found on the source was put there by
        // EngineSound or by the test.
        sound->engineClip = nullptr;
        engineSound = bus->gameObject().AddComponent<EngineSound>();
        // The recording backend finds voices by clip name, so the two names have to differ.
        engineSound->audioClipInt = Clip("interior", 2.0f);
        engineSound->audioClipExt = Clip("exterior", 2.0f);
    }
    // To be called before the next frame runs, since EngineSound looks for the controller only
    // once.
    CameraController* AddCamera() {
        camera = world.CreateWith<CameraController>("MainCamera");
        return camera;
    }
    /// What the engine source plays now, from the recording backend.
    bool Playing(const std::string& clip) { return recorder().FindVoice(clip) != nullptr; }

    eng::AudioSource* source = nullptr;
    EngineSound* engineSound = nullptr;
    CameraController* camera = nullptr;
};

// The clip is swapped only when the view changes. The vehicle sound then has to start the source
// again, and that is why each case runs a few frames before asking what plays.
TEST_F(EngineSoundTest, TheClipFollowsTheCameraViewOncePerChange) {
    AddCamera();  // in the follow view
    world.StepFrames(3);
    EXPECT_EQ(engineSound->carCamera, &camera->gameObject());
    EXPECT_EQ(engineSound->cameraController, camera);
    EXPECT_EQ(engineSound->currentCamera, 1);
    EXPECT_EQ(source->clip, engineSound->audioClipExt);
    EXPECT_TRUE(Playing("exterior"));

    struct Case {
        CameraController::Mode mode;
        const char* clip;
        int currentCamera;
    };
    // Only the driver's view is inside. It comes first and last, so the interior clip is reached
    // twice, from two different outside views.
    const Case cases[] = {{CameraController::Driver, "interior", 3},
                          {CameraController::Follow, "exterior", 1},
                          {CameraController::Orbit, "exterior", 2},
                          {CameraController::Cinematic, "exterior", 4},
                          {CameraController::Driver, "interior", 3}};
    for (const Case& c : cases) {
        camera->mode = c.mode;
        world.StepFrames(3);
        EXPECT_EQ(engineSound->currentCamera, c.currentCamera) << c.mode;
        EXPECT_EQ(source->clip->name(), c.clip) << c.mode;
        EXPECT_TRUE(Playing(c.clip)) << c.mode;  // the vehicle sound restarted the swapped source
    }
    // Two plays for two visits: staying in the view did not restart the clip.
    EXPECT_EQ(recorder().CountPlays("interior"), 2);
    EXPECT_FALSE(Playing("exterior"));

    // Assigned once per change: another clip put there stays until the view changes.
    source->clip = engineSound->audioClipExt;
    world.StepFrames(10);
    EXPECT_EQ(source->clip, engineSound->audioClipExt);
    // Only leaving the view and coming back makes EngineSound assign the interior clip again.
    camera->mode = CameraController::Follow;
    world.StepFrames(1);
    camera->mode = CameraController::Driver;
    world.StepFrames(1);
    EXPECT_EQ(source->clip, engineSound->audioClipInt);
}

TEST_F(EngineSoundTest, WithoutTheCameraControllerNoClipIsEverAssigned) {
    world.Create("MainCamera");  // the rig without its controller
    world.StepFrames(5);
    EXPECT_EQ(engineSound->cameraController, nullptr);
    EXPECT_EQ(source->clip, nullptr);
    // The views are numbered from 1, so 0 means that no view was ever taken up.
    EXPECT_EQ(engineSound->currentCamera, 0);
    // A controller that turns up later is not looked for again.
    AddCamera()->mode = CameraController::Driver;
    world.StepFrames(5);
    EXPECT_EQ(source->clip, nullptr);
    // A missing controller is accepted silently, whereas a missing AudioSource is logged.
    EXPECT_EQ(world.ErrorCount(), 0);
}

// The component looks for the source on its own object; the one on the bus does not count.
TEST_F(EngineSoundTest, WithoutAnAudioSourceItIsOneErrorLine) {
    AddCamera();
    auto* lone = world.CreateWith<EngineSound>("Mesin");
    lone->audioClipExt = Clip("exterior");
    world.StepFrames(5);
    // The camera is in the follow view, which would give 1. Without a source the view is not
    // followed at all.
    EXPECT_EQ(lone->currentCamera, 0);
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("EngineSound on \"Mesin\": no AudioSource"));
}

class WiperTest : public InputTest {
  protected:
    // An arm with one animation state, switched off so that the wiper has to turn it on.
    eng::Animator* Arm(const std::string& name) {
        auto* animator = world.CreateWith<eng::Animator>(name);
        auto clip = std::make_shared<eng::AnimationClip>("wipe", 1.0f, true);
        animator->states.push_back({"wipe", clip});
        animator->SetEnabled(false);
        return animator;
    }
};

TEST_F(WiperTest, TheButtonSwitchesBothArmsAndTheSoundAndBackAgain) {
    eng::Animator* left = Arm("Wiper1");
    eng::Animator* right = Arm("Wiper2");
    eng::GameObject* suara = world.Create("Suara");
    // Everything starts switched off, in line with isWiper being false.
    suara->SetActive(false);
    auto* w = world.CreateWith<wiper>("wiper");
    w->Wiper1 = &left->gameObject();
    w->Wiper2 = &right->gameObject();
    w->Suara = suara;
    // In its first frame the wiper takes the Animators from the two arm objects.
    world.StepFrames(1);
    EXPECT_EQ(w->sapi1, left);
    EXPECT_EQ(w->sapi2, right);

    // Called by name here, as a bound button does it, and directly further down; both run the same
    // switch.
    ASSERT_TRUE(eng::TypeRegistry::Call(*w, "TombolWiper"));
    EXPECT_TRUE(w->isWiper);
    EXPECT_TRUE(left->enabled());
    EXPECT_TRUE(right->enabled());
    EXPECT_TRUE(suara->activeSelf());
    world.StepSeconds(0.5f);
    const float wiped = left->normalizedTime();
    EXPECT_GT(wiped, 0.3f);  // the arms move while on

    w->TombolWiper();
    EXPECT_FALSE(w->isWiper);
    EXPECT_FALSE(left->enabled());
    EXPECT_FALSE(right->enabled());
    EXPECT_FALSE(suara->activeSelf());
    world.StepSeconds(0.5f);
    // Exactly equal, not just close: a disabled animator keeps its position instead of going back
    // to the start.
    EXPECT_EQ(left->normalizedTime(), wiped);  // and stand still while off
    EXPECT_EQ(recorder().plays().size(), 0u);  // no click
}

// With arms and sound unset, the button still flips the flag and logs nothing.
TEST_F(WiperTest, AWiperWithoutItsPartsStillSwitches) {
    auto* w = world.CreateWith<wiper>("wiper");
    world.StepFrames(1);
    w->TombolWiper();
    EXPECT_TRUE(w->isWiper);
    w->TombolWiper();
    EXPECT_FALSE(w->isWiper);
    EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace trayek::testing

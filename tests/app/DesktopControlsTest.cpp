// The desktop controls in the frame: a key pressed before frame N moves the input amounts that
// frame N's fixed steps read; bound actions reach the trip controller's handlers (a trigger
// pushed past half way counts as one press); the pause key stops game time, and while the
// controls page waits for a new key that key does nothing else.
#include <gtest/gtest.h>

#include "app/DesktopControls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/common/Tags.h"
#include "game/input/ControlBindings.h"
#include "game/input/GameInput.h"
#include "game/input/MenuJeda.h"
#include "game/input/Setir.h"

namespace trayek::testing {
namespace {

/// What each fixed step saw of the input amounts, by frame.
struct Seen {
    int64_t frame;
    float accel, brake;
};

class FixedStepProbe : public eng::Component {
  public:
    std::vector<Seen> seen;
    void FixedUpdate() override {
        seen.push_back({eng::Time::frameCount(), GameInput::accelAmount, GameInput::brakeAmount});
    }
};

class FakeTrip : public eng::Component {
  public:
    int horns = 0, lamps = 0;
    void TombolHorn() { ++horns; }
    void TombolLampuUtama() { ++lamps; }
    static void Register() {
        eng::Reflect<FakeTrip>("DesktopControlsTestTrip")
            .Method("TombolHorn", &FakeTrip::TombolHorn)
            .Method("TombolLampuUtama", &FakeTrip::TombolLampuUtama);
    }
};

class DesktopControlsTest : public ::testing::Test {
  protected:
    DesktopControlsTest() {
        FakeTrip::Register();
        MenuJeda::Register();
        eng::EngineConfig config;
        config.fixedDeltaTime = 1.0f / 60.0f;  // one fixed step a frame
        engine = std::make_unique<eng::Engine>(config);
        ControlBindings::Current() = ControlBindings::Defaults();
        GameInput::accelAmount = GameInput::brakeAmount = GameInput::handbrakeAmount = 0.0f;
        GameInput::steerAmount = 0.0f;
        Setir::wheelAngle = 0.0f;
        DesktopControls::Install(*engine, "");
        probe = engine->CreateObject("Probe")->AddComponent<FixedStepProbe>();
        eng::GameObject* t = engine->CreateObject("Trip");
        t->SetTag(tag::GameController);
        trip = t->AddComponent<FakeTrip>();
        Frame();
    }
    ~DesktopControlsTest() override {
        GameInput::accelAmount = GameInput::brakeAmount = 0.0f;
        Setir::wheelAngle = 0.0f;
    }
    void Frame() { engine->Frame(1.0f / 60.0f); }
    eng::InputState& input() { return engine->input(); }

    std::unique_ptr<eng::Engine> engine;
    FixedStepProbe* probe = nullptr;
    FakeTrip* trip = nullptr;
};

TEST_F(DesktopControlsTest, AKeyPressedBeforeAFrameMovesThatFramesFixedSteps) {
    probe->seen.clear();
    input().SetKey('w', true);  // between frames, as the platform's events arrive
    Frame();
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0].frame, engine->time().frameCount);
    EXPECT_EQ(probe->seen[0].accel, 1.0f);
    input().SetKey('w', false);
    input().SetKey(eng::key::Down, true);
    Frame();
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[1].accel, 0.0f);
    EXPECT_EQ(probe->seen[1].brake, 1.0f);
    input().SetKey(eng::key::Down, false);
    Frame();
    EXPECT_EQ(probe->seen.back().brake, 0.0f);  // let go: the pedal goes with it
}

TEST_F(DesktopControlsTest, TriggersAndSticksDriveByHowFarTheyArePushed) {
    input().SetAxis("gamepad righttrigger", 0.575f);
    input().SetAxis("gamepad leftx", 1.0f);
    Frame();
    EXPECT_NEAR(probe->seen.back().accel, 0.5f, 1e-5f);
    EXPECT_EQ(GameInput::steerAmount, 1.0f);
    EXPECT_GT(Setir::wheelAngle, 0.0f);  // the on-screen wheel turns with the stick
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FLOAT_EQ(Setir::wheelAngle, Setir::maxAngle);
    input().SetAxis("gamepad righttrigger", 0.0f);
    input().SetAxis("gamepad leftx", 0.0f);
    Frame();
    EXPECT_EQ(GameInput::accelAmount, 0.0f);
    EXPECT_EQ(GameInput::steerAmount, 0.0f);
}

TEST_F(DesktopControlsTest, BoundKeysButtonsAndAxesCallTheHandlersOncePerPress) {
    input().SetKey('k', true);
    Frame();
    Frame();  // held: no second press
    input().SetKey('k', false);
    input().SetButton("gamepad y", true);
    Frame();
    EXPECT_EQ(trip->horns, 2);
    // The lamps on the right trigger: pushing it past half way is one press.
    ControlBindings::Current().Rebind("head_lamps", *eng::InputSource::Parse("Pad RightTrigger"));
    input().SetAxis("gamepad righttrigger", 0.9f);
    Frame();
    Frame();
    input().SetAxis("gamepad righttrigger", 0.1f);
    Frame();
    input().SetAxis("gamepad righttrigger", 1.0f);
    Frame();
    EXPECT_EQ(trip->lamps, 2);
    EXPECT_EQ(GameInput::accelAmount, 0.0f);  // the trigger no longer drives
}

TEST_F(DesktopControlsTest, ThePauseKeyStopsGameTimeAndTheControlsPageTakesTheNextPress) {
    auto* pause = engine->CreateObject("Jeda")->AddComponent<MenuJeda>();
    Frame();
    const size_t steps = probe->seen.size();
    input().SetKey(eng::key::Escape, true);
    Frame();
    input().SetKey(eng::key::Escape, false);
    ASSERT_TRUE(pause->paused());
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    const double before = engine->time().time;
    input().SetKey('w', true);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(engine->time().time, before);
    EXPECT_EQ(probe->seen.size(), steps + 1);  // only the frame the key came in stepped
    EXPECT_EQ(GameInput::accelAmount, 0.0f);   // nothing drives while paused
    input().SetKey('w', false);

    // The horn takes H; that press is the page's, not the horn's.
    const auto& actions = ControlBindings::Current().actions();
    const auto horn = std::find_if(actions.begin(), actions.end(),
                                   [](const ControlAction& a) { return a.id == "horn"; });
    pause->GantiKontrol(static_cast<float>(horn - actions.begin()));
    EXPECT_TRUE(pause->capturing());
    input().SetKey('h', true);
    Frame();
    input().SetKey('h', false);
    EXPECT_FALSE(pause->capturing());
    EXPECT_EQ(ControlBindings::Current().Describe("horn"), "H, Pad Y");
    // Escape on the page gives up instead of closing the panel.
    pause->GantiKontrol(static_cast<float>(horn - actions.begin()));
    input().SetKey(eng::key::Escape, true);
    Frame();
    input().SetKey(eng::key::Escape, false);
    EXPECT_FALSE(pause->capturing());
    EXPECT_TRUE(pause->paused());
    EXPECT_EQ(ControlBindings::Current().Describe("horn"), "H, Pad Y");

    input().SetButton("gamepad start", true);  // the pad's pause button resumes
    Frame();
    EXPECT_FALSE(pause->paused());
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    Frame();
    EXPECT_GT(engine->time().time, before);
    EXPECT_EQ(trip->horns, 0);
    input().SetKey('h', true);
    Frame();
    EXPECT_EQ(trip->horns, 1);
}

TEST_F(DesktopControlsTest, F1ShowsAndHidesTheHelpWithoutStoppingTime) {
    auto* pause = engine->CreateObject("Jeda")->AddComponent<MenuJeda>();
    pause->panelBantuan = engine->CreateObject("PanelBantuan");
    pause->panelBantuan->SetActive(false);  // as the built scene has it
    Frame();
    ASSERT_FALSE(pause->panelBantuan->activeSelf());
    input().SetKey(eng::key::F1, true);
    Frame();
    input().SetKey(eng::key::F1, false);
    EXPECT_TRUE(pause->panelBantuan->activeSelf());
    EXPECT_FALSE(pause->paused());
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    input().SetKey(eng::key::F1, true);
    Frame();
    EXPECT_FALSE(pause->panelBantuan->activeSelf());
}

}  // namespace
}  // namespace trayek::testing

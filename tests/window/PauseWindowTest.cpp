// The pause panel and the desktop controls in a real window under Xvfb, driven by real key and
// gamepad events through SDL's queue: Escape pauses and stops game time, the pad's Start
// resumes, and a key pressed before a frame has set the bus's gas in that frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/DesktopControls.h"
#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameTypes.h"
#include "game/input/ControlBindings.h"
#include "game/input/GameInput.h"
#include "game/input/MenuJeda.h"
#include "game/input/Setir.h"
#include "tests/common/WindowedGame.h"

namespace {

namespace fs = std::filesystem;

class PauseWindowTest : public trayek::testing::WindowedGame {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartWindow("pause"));
        eng::PlayerPrefs::SetInt("Currency", 4000);
        trayek::GameInput::accelAmount = trayek::GameInput::steerAmount = 0.0f;
        trayek::GameInput::brakeAmount = trayek::GameInput::handbrakeAmount = 0.0f;
        trayek::Setir::wheelAngle = 0.0f;
        ASSERT_TRUE(LoadPlay());
        trayek::DesktopControls::Install(runtime->engine(),
                                         (temp / "data" / "bindings.json").string());
        for (int i = 0; i < 10; ++i) runtime->Frame();
    }
    void TearDown() override {
        WindowedGame::TearDown();
        trayek::ControlBindings::Current() = trayek::ControlBindings::Defaults();
    }
    void Key(int code, bool down) {
        eng::PlatformEvent e;
        e.type = down ? eng::PlatformEventType::KeyDown : eng::PlatformEventType::KeyUp;
        e.code = code;
        ASSERT_TRUE(platform->PushEvent(e));
    }
    void PadButton(int button, bool down) {
        eng::PlatformEvent e;
        e.type = down ? eng::PlatformEventType::PadButtonDown : eng::PlatformEventType::PadButtonUp;
        e.joystick = 1;
        e.button = button;
        ASSERT_TRUE(platform->PushEvent(e));
    }
};

TEST_F(PauseWindowTest, EscapePausesTheStartButtonResumesAndKeysArriveInTheirFrame) {
    trayek::MenuJeda* pause = trayek::MenuJeda::Active();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(fs::exists(temp / "data" / "bindings.json"));  // written with the defaults

    Key('w', true);
    runtime->Frame();  // the key comes with this frame's events
    EXPECT_EQ(trayek::GameInput::accelAmount, 1.0f);
    Key('w', false);
    runtime->Frame();
    EXPECT_EQ(trayek::GameInput::accelAmount, 0.0f);

    Key(eng::key::Escape, true);
    Key(eng::key::Escape, false);
    runtime->Frame();
    ASSERT_TRUE(pause->paused());
    EXPECT_EQ(runtime->engine().time().timeScale, 0.0f);
    const double time = runtime->engine().time().time;
    for (int i = 0; i < 20; ++i) runtime->Frame();
    EXPECT_EQ(runtime->engine().time().time, time);

    PadButton(6, true);  // the standard layout's start
    PadButton(6, false);
    runtime->Frame();
    EXPECT_FALSE(pause->paused());
    EXPECT_EQ(runtime->engine().time().timeScale, 1.0f);
    for (int i = 0; i < 5; ++i) runtime->Frame();
    EXPECT_GT(runtime->engine().time().time, time);
}

}  // namespace

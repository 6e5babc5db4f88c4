// Device events into the input state, desktop tilt, frame pacing, and a headless platform that
// touches nothing of SDL.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/EventTranslator.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/TiltEmulator.h"

using namespace eng;

namespace {

// Feeds hand-made events and clock readings to the platform classes and checks what arrives in the
// input state, with no window or device involved. The Translation fixture joins one translator to
// one input state, and its Mouse and Finger helpers build an event and apply it at once. Tests
// call EndFrame themselves, because presses, movement and ended touches last until the frame ends.
// The tilt and pacing tests likewise pass in their own time, so results do not depend on the
// machine's speed.
PlatformEvent Ev(PlatformEventType type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

class Translation : public ::testing::Test {
  protected:
    Translation() {
        input.SetScreenSize(1280, 720);
        // Window points and pixels are equal here, so positions pass through unscaled; the resize
        // test covers the case where they differ.
        tr.SetWindowSize(Vec2(1280, 720), Vec2(1280, 720));
    }
    void Mouse(PlatformEventType type, Vec2 at, int button = 0, bool fromTouch = false) {
        PlatformEvent e = Ev(type);
        e.position = at;
        e.button = button;
        e.fromTouch = fromTouch;
        tr.Apply(e, input);
    }
    // Finger positions are fractions of the window, unlike the mouse's, which are in window
    // points.
    void Finger(PlatformEventType type, int64_t finger, Vec2 at) {
        PlatformEvent e = Ev(type);
        e.finger = finger;
        e.position = at;
        tr.Apply(e, input);
    }
    InputState input;
    EventTranslator tr;
};

TEST_F(Translation, TheMouseIsPointerZeroWithTheOriginAtTheBottomLeft) {
    Mouse(PlatformEventType::MouseMove, Vec2(100, 20));
    // Events count y from the top and the input state from the bottom: 720 - 20 = 700.
    EXPECT_EQ(input.mousePosition(), Vec2(100, 700));
    Mouse(PlatformEventType::MouseDown, Vec2(100, 20));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(100, 700));
    input.EndFrame(1.0f / 60);
    Mouse(PlatformEventType::MouseMove, Vec2(130, 60));
    // Moving down from 20 to 60 is a fall from 700 to 660, hence the -40.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(30, -40));
    Mouse(PlatformEventType::MouseUp, Vec2(130, 60));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // A finished touch stays in the list until the end of the frame, so game code has a chance to
    // see it end.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(Translation, RightAndMiddleButtonsKeepTheirNumbersAndTouchMadeMouseEventsAreDropped) {
    Mouse(PlatformEventType::MouseDown, Vec2(5, 5), 1);
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_EQ(input.touchCount(), 0);  // only the left button is a touch
    Mouse(PlatformEventType::MouseDown, Vec2(5, 5), 2);
    EXPECT_TRUE(input.GetMouseButton(2));
    Mouse(PlatformEventType::MouseMove, Vec2(900, 500), 0, true);
    // Still the place of the last real mouse event, 720 - 5 = 715. The finger already reports
    // itself, so taking its mouse copy as well would count it twice.
    EXPECT_EQ(input.mousePosition(), Vec2(5, 715));
}

TEST_F(Translation, SeveralFingersAreTouchesWithMovementAndAge) {
    Finger(PlatformEventType::FingerDown, 77, Vec2(0.25f, 0.5f));
    Finger(PlatformEventType::FingerDown, 91, Vec2(0.75f, 0.5f));
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);  // 0 is the mouse's
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    // 0.75 * 1280 = 960 and 0.5 * 720 = 360.
    EXPECT_EQ(input.GetTouch(1).position, Vec2(960, 360));
    input.EndFrame(0.1f);
    input.EndFrame(0.1f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    // The time since the touch last changed adds up over still frames: 0.1 + 0.1.
    EXPECT_NEAR(input.GetTouch(0).deltaTime, 0.2f, 1e-6f);
    Finger(PlatformEventType::FingerMove, 77, Vec2(0.30f, 0.4f));
    Touch t = input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_NEAR(t.deltaPosition.x, 64.0f, 1e-3f);
    // The finger went from 0.5 to 0.4 of the height, which is upwards, so the flipped y grows by
    // 0.1 * 720 = 72.
    EXPECT_NEAR(t.deltaPosition.y, 72.0f, 1e-3f);
    EXPECT_NEAR(t.deltaTime, 0.2f, 1e-6f);
    Finger(PlatformEventType::FingerUp, 77, Vec2(0.30f, 0.4f));
    input.EndFrame(0.1f);
    ASSERT_EQ(input.touchCount(), 1);
    // The remaining touch moves to index 0 but keeps its id, so a finger has to be followed by id
    // and not by index.
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
    // The freed id is taken again by the next finger.
    Finger(PlatformEventType::FingerDown, 5, Vec2(0.5f, 0.5f));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(tr.activeFingers(), 2);
}

TEST_F(Translation, KeysGamepadButtonsResizeAndQuit) {
    PlatformEvent k = Ev(PlatformEventType::KeyDown);
    k.code = 'c';
    tr.Apply(k, input);
    EXPECT_TRUE(input.GetKeyDown(99));
    // Ends the frame of the first press, so a new down edge could come only from the repeat.
    input.EndFrame(0.016f);
    k.repeat = true;
    tr.Apply(k, input);
    EXPECT_FALSE(input.GetKeyDown(99));  // auto-repeat is no new press
    EXPECT_TRUE(input.GetKey(99));
    PlatformEvent j = Ev(PlatformEventType::JoyButtonDown);
    j.joystick = 2;
    j.button = 7;
    tr.Apply(j, input);
    // One press answers both to its own joystick's name and to the name without a number, but not
    // to another joystick's.
    EXPECT_TRUE(input.GetButtonDown("joystick 2 button 7"));
    EXPECT_TRUE(input.GetButton("joystick button 7"));
    EXPECT_FALSE(input.GetButton("joystick 1 button 7"));
    PlatformEvent r = Ev(PlatformEventType::Resize);
    r.size = Vec2(1920, 1080);
    r.position = Vec2(960, 540);  // a high-DPI window: two pixels per point
    tr.Apply(r, input);
    EXPECT_EQ(input.screenWidth(), 1920);
    Mouse(PlatformEventType::MouseMove, Vec2(100, 40));
    // Scaled by two and then flipped in pixels: 1080 - 2 * 40 = 1000.
    EXPECT_EQ(input.mousePosition(), Vec2(200, 1000));
    // A false result is how the translator passes on the wish to quit.
    EXPECT_FALSE(tr.Apply(Ev(PlatformEventType::Quit), input));
}

TEST(TiltEmulator, BracketKeysEaseTheTiltToOneGAndBack) {
    InputState input;
    TiltEmulator tilt;
    tilt.Update(input, 0.1f);
    EXPECT_EQ(input.acceleration(), Vec3(0, -1, 0));
    input.SetKey(TiltEmulator::kTiltRightKey, true);
    tilt.Update(input, 0.25f);
    // The tilt moves by 2 g per second, so a quarter of a second gives 0.5.
    EXPECT_NEAR(input.acceleration().x, 0.5f, 1e-6f);
    // The vector keeps unit length, as gravity would: a stronger sideways pull leaves less
    // downwards.
    EXPECT_NEAR(glm::length(input.acceleration()), 1.0f, 1e-5f);
    tilt.Update(input, 1.0f);
    // Another second would reach 2.5, but the tilt stops at 1.
    EXPECT_NEAR(input.acceleration().x, 1.0f, 1e-6f);
    input.SetKey(TiltEmulator::kTiltRightKey, false);
    input.SetKey(TiltEmulator::kTiltLeftKey, true);
    tilt.Update(input, 0.75f);
    // Starts from the full right tilt: 1 - 0.75 * 2 = -0.5.
    EXPECT_NEAR(input.acceleration().x, -0.5f, 1e-6f);
}

TEST(TiltEmulator, ARightButtonDragTiltsByAQuarterWidthPerG) {
    InputState input;
    input.SetScreenSize(1000, 500);
    TiltEmulator tilt;
    input.SetMousePosition(Vec2(500, 250));
    input.SetMouseButton(1, true);
    // An update with the button just pressed gives the drag its starting point at x = 500.
    tilt.Update(input, 0.016f);
    input.SetMousePosition(Vec2(625, 250));
    tilt.Update(input, 0.016f);
    // A quarter of the width is 250 pixels, so 125 pixels give half a g.
    EXPECT_NEAR(input.acceleration().x, 0.5f, 1e-6f);
    input.SetMousePosition(Vec2(0, 250));
    tilt.Update(input, 0.016f);
    // 500 pixels left of the start would be -2 g and is held at -1.
    EXPECT_NEAR(input.acceleration().x, -1.0f, 1e-6f);
    tilt.SetSensor(Vec3(0.2f, -0.9f, 0.1f));
    tilt.Update(input, 0.016f);
    EXPECT_EQ(input.acceleration(), Vec3(0.2f, -0.9f, 0.1f));  // a real sensor wins
}

TEST(FramePacer, KeepsASteadyScheduleAndStartsAgainAfterALateFrame) {
    FramePacer p;
    EXPECT_EQ(p.FrameDone(0.0), 0.0);  // unpaced
    p.SetTargetFrameRate(50);          // 20 ms
    // The first paced frame has no deadline yet; it sets the start of the schedule.
    EXPECT_EQ(p.FrameDone(1.000), 0.0);
    EXPECT_NEAR(p.FrameDone(1.005), 0.015, 1e-9);
    // Deadlines follow each other at 20 ms whatever the moment a frame finishes, so small delays
    // do not add up.
    EXPECT_NEAR(p.FrameDone(1.030), 0.010, 1e-9);  // the deadline of the third frame is 1.040
    // The deadline was 1.060. Keeping the old schedule would let several frames rush through with
    // no wait.
    EXPECT_EQ(p.FrameDone(1.100), 0.0);            // late: no catching up
    EXPECT_NEAR(p.FrameDone(1.110), 0.010, 1e-9);  // 20 ms after the late frame
    p.SetTargetFrameRate(25);
    EXPECT_EQ(p.FrameDone(2.0), 0.0);
    EXPECT_NEAR(p.FrameDone(2.0), 0.040, 1e-9);
}

TEST(PlatformSystem, HeadlessTouchesNoDeviceAndLeavesInputToItsFeeders) {
    Engine engine;
    PlatformOptions o;
    o.headless = true;
    auto* p = engine.AddSystem(std::make_unique<PlatformSystem>(engine, o));
    EXPECT_TRUE(p->Start());
    EXPECT_EQ(p->window(), nullptr);
    EXPECT_EQ(p->CreateRenderBackend(), nullptr);
    PlatformEvent click;
    click.type = PlatformEventType::MouseDown;
    // A headless platform refuses events, so the click does not reach the input state.
    EXPECT_FALSE(p->PushEvent(click));
    EXPECT_EQ(p->Now(), 0.0);
    engine.input().SetKey('w', true);
    engine.RunFrames(2);
    // The key set by hand survives two frames, as nothing polls a device and overwrites it.
    EXPECT_TRUE(engine.input().GetKey('w'));
    EXPECT_FALSE(engine.quitRequested());
}

}  // namespace

namespace eng {
namespace {

TEST(PadTranslation, StandardLayoutButtonsAndAxesGetTheirNamesAndOutOfRangeNumbersAreDropped) {
    InputState input;
    EventTranslator tr;
    PlatformEvent b;
    b.type = PlatformEventType::PadButtonDown;
    b.button = 6;  // start
    tr.Apply(b, input);
    EXPECT_TRUE(input.GetButtonDown("gamepad start"));
    b.type = PlatformEventType::PadButtonUp;
    tr.Apply(b, input);
    EXPECT_FALSE(input.GetButton("gamepad start"));
    b.type = PlatformEventType::PadButtonDown;
    b.button = kPadButtonCount;  // past the layout
    tr.Apply(b, input);
    // No frame has ended, so the first press is still listed although the button is up again. A
    // size of one shows that the number past the layout added nothing.
    EXPECT_TRUE(input.buttonsDown().count("gamepad start"));  // only the earlier press
    EXPECT_EQ(input.buttonsDown().size(), 1u);

    PlatformEvent a;
    a.type = PlatformEventType::PadAxis;
    a.button = 5;  // right trigger
    a.amount = 0.75f;
    tr.Apply(a, input);
    EXPECT_FLOAT_EQ(input.GetAxis("gamepad righttrigger"), 0.75f);
    a.button = 0;
    a.amount = -3.0f;  // a device overshooting is held to the range
    tr.Apply(a, input);
    EXPECT_FLOAT_EQ(input.GetAxis("gamepad leftx"), -1.0f);
    a.button = kPadAxisCount;
    tr.Apply(a, input);
    // The right trigger and the left x from above; the axis past the end has not made a third
    // entry.
    EXPECT_EQ(input.axes().size(), 2u);
}

}  // namespace
}  // namespace eng

// Names of keys and gamepad controls read and written back, how far each is pressed, and which
// press a "press the new key" prompt takes.
#include <gtest/gtest.h>

#include "engine/core/InputSource.h"

namespace eng {
namespace {

// Parses control names into InputSource values and reads those against an InputState filled by
// hand. Keys, pad buttons and pad axes share one interface: Amount gives how far, Held whether it
// is down, and Pressed whether it went down in this frame. EndFrame closes a frame, after which a
// control that is still down is held but no longer pressed. FirstPressed goes the other way and
// finds the source for what the player has just pushed.
TEST(InputSource, NamesReadInAnyCaseAndComeBackInTheirCanonicalForm) {
    struct Case {
        const char* name;
        const char* canonical;
        InputSource::Kind kind;
    };
    const Case cases[] = {
        {"w", "W", InputSource::Kind::Key},
        {"7", "7", InputSource::Kind::Key},
        {"space", "Space", InputSource::Kind::Key},
        {"Esc", "Escape", InputSource::Kind::Key},
        {"return", "Enter", InputSource::Kind::Key},
        {"f1", "F1", InputSource::Kind::Key},
        {"F12", "F12", InputSource::Kind::Key},
        {"[", "[", InputSource::Kind::Key},
        {"LEFTSHIFT", "LeftShift", InputSource::Kind::Key},
        {"pad a", "Pad A", InputSource::Kind::PadButton},
        {"Pad DpadLeft", "Pad DpadLeft", InputSource::Kind::PadButton},
        {"pad righttrigger", "Pad RightTrigger", InputSource::Kind::PadAxis},
        {"Pad LeftStickLeft", "Pad LeftStickLeft", InputSource::Kind::PadAxis},
    };
    for (const Case& c : cases) {
        std::optional<InputSource> s = InputSource::Parse(c.name);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->name(), c.canonical) << c.name;
        EXPECT_EQ(s->kind(), c.kind) << c.name;
        // The canonical name must parse to itself, so that a binding written out by name reads
        // back as the same control.
        EXPECT_EQ(InputSource::Parse(s->name())->name(), s->name());
    }
    EXPECT_EQ(InputSource::Parse("space")->keyCode(), key::Space);
    // Letter keys have the lower-case character as their code, although their name is in upper
    // case.
    EXPECT_EQ(InputSource::Parse("w")->keyCode(), 'w');
    EXPECT_EQ(InputSource::Parse("F3")->keyCode(), key::F3);
    // Near misses are refused rather than guessed at: numbers outside F1 to F12, trailing
    // characters, and a space inside a control's name.
    for (const char* bad : {"", "WW", "F13", "F0", "Pad", "Pad Z", "joystick 1 button 0",
                            "Spacebar", "F1x", "Pad LeftStick Left"})
        EXPECT_FALSE(InputSource::Parse(bad)) << bad;
}

TEST(InputSource, KeysAndButtonsAreAllOrNothingAndSticksPassADeadZone) {
    InputState in;
    const InputSource w = *InputSource::Parse("W");
    const InputSource a = *InputSource::Parse("Pad A");
    const InputSource left = *InputSource::Parse("Pad LeftStickLeft");
    const InputSource right = *InputSource::Parse("Pad LeftStickRight");
    EXPECT_EQ(w.Amount(in), 0.0f);
    in.SetKey('w', true);
    in.SetButton("gamepad a", true);
    EXPECT_EQ(w.Amount(in), 1.0f);
    EXPECT_TRUE(w.Pressed(in));
    EXPECT_TRUE(a.Held(in));
    in.SetAxis("gamepad leftx", -0.1f);  // resting drift
    EXPECT_EQ(left.Amount(in), 0.0f);
    in.SetAxis("gamepad leftx", -1.0f);
    EXPECT_FLOAT_EQ(left.Amount(in), 1.0f);
    EXPECT_EQ(right.Amount(in), 0.0f);
    in.SetAxis("gamepad leftx", 0.575f);  // half way past the dead zone
    // The range beyond the dead zone is stretched to 0..1. With a dead zone of 0.15 this is (0.575
    // − 0.15) / 0.85 = 0.5.
    EXPECT_NEAR(right.Amount(in), 0.5f, 1e-5f);
    EXPECT_FALSE(right.Pressed(in));  // axes have no edge of their own
    in.EndFrame(0.016f);
    EXPECT_FALSE(w.Pressed(in));
    EXPECT_TRUE(w.Held(in));
}

TEST(InputSource, TheFirstPressTakesKeysBeforeButtonsBeforeAxesAndIgnoresWhatIsOnlyHeld) {
    InputState in;
    EXPECT_FALSE(InputSource::FirstPressed(in));
    in.SetAxis("gamepad righttrigger", 0.3f);
    // 0.3 is already past the dead zone, so taking an axis as a new binding needs a firmer push
    // than merely using it.
    EXPECT_FALSE(InputSource::FirstPressed(in));  // not far enough
    in.SetAxis("gamepad righttrigger", 0.9f);
    EXPECT_EQ(InputSource::FirstPressed(in)->name(), "Pad RightTrigger");
    in.SetButton("gamepad y", true);
    EXPECT_EQ(InputSource::FirstPressed(in)->name(), "Pad Y");
    in.SetKey('k', true);
    in.SetKey('b', true);
    // K was set first, so the choice does not follow the order of the presses.
    EXPECT_EQ(InputSource::FirstPressed(in)->name(), "B");  // the same answer every time
    // The trigger is let go first, because an axis has no press edge for EndFrame to clear.
    in.SetAxis("gamepad righttrigger", 0.0f);
    in.EndFrame(0.016f);
    EXPECT_FALSE(InputSource::FirstPressed(in));  // held keys are no new press
    in.SetKey(0x12345, true);                     // a key without a name cannot be bound
    EXPECT_FALSE(InputSource::FirstPressed(in));
}

}  // namespace
}  // namespace eng

// Names of keys and gamepad controls, both ways.
#include "engine/core/InputSource.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {
namespace {

// Translates between readable names and keys or gamepad controls, and reads how far a chosen
// control is pressed. Parse turns a name into a source, while FirstPressed finds a control in use
// and builds its source through Key or Parse, so the names it yields can be parsed again. Amount
// and Pressed then query InputState by key code or device name. The tables below serve both
// directions.
struct NamedKey {
    const char* name;
    int code;
};

// Letters and digits are their characters; the rest follow the platform's key codes.
constexpr NamedKey kKeys[] = {
    {"Space", key::Space},
    {"Enter", key::Return},
    {"Escape", key::Escape},
    {"Tab", key::Tab},
    {"Backspace", key::Backspace},
    {"Delete", key::Delete},
    {"Insert", 0x40000049},
    {"Home", 0x4000004A},
    {"PageUp", 0x4000004B},
    {"End", 0x4000004D},
    {"PageDown", 0x4000004E},
    {"Right", key::Right},
    {"Left", key::Left},
    {"Down", key::Down},
    {"Up", key::Up},
    {"LeftCtrl", 0x400000E0},
    {"LeftShift", 0x400000E1},
    {"LeftAlt", 0x400000E2},
    {"RightCtrl", 0x400000E4},
    {"RightShift", 0x400000E5},
    {"RightAlt", 0x400000E6},
    {"[", '['},
    {"]", ']'},
    {";", ';'},
    {"'", '\''},
    {",", ','},
    {".", '.'},
    {"/", '/'},
    {"\\", '\\'},
    {"-", '-'},
    {"=", '='},
    {"`", '`'},
};

// Parse accepts these, but KeyName does not look here, so a source parsed from "Esc" is named
// "Escape".
constexpr NamedKey kKeyAliases[] = {{"Return", key::Return}, {"Esc", key::Escape}};

// Pairs the two spellings of one control: "Pad DpadUp" for people is "gamepad dpup" in InputState.
struct NamedPad {
    const char* name;    // after "Pad "
    const char* device;  // after "gamepad "
    float direction;     // axes only
};

// Row order is also priority: when several buttons go down in one frame, FirstPressed returns the
// earliest row.
constexpr NamedPad kPadButtons[] = {
    {"A", "a", 0},
    {"B", "b", 0},
    {"X", "x", 0},
    {"Y", "y", 0},
    {"Back", "back", 0},
    {"Guide", "guide", 0},
    {"Start", "start", 0},
    {"LeftStick", "leftstick", 0},
    {"RightStick", "rightstick", 0},
    {"LeftShoulder", "leftshoulder", 0},
    {"RightShoulder", "rightshoulder", 0},
    {"DpadUp", "dpup", 0},
    {"DpadDown", "dpdown", 0},
    {"DpadLeft", "dpleft", 0},
    {"DpadRight", "dpright", 0},
};

// Stick y grows downwards, as the devices report it.
constexpr NamedPad kPadAxes[] = {
    {"LeftStickLeft", "leftx", -1},    {"LeftStickRight", "leftx", 1},
    {"LeftStickUp", "lefty", -1},      {"LeftStickDown", "lefty", 1},
    {"RightStickLeft", "rightx", -1},  {"RightStickRight", "rightx", 1},
    {"RightStickUp", "righty", -1},    {"RightStickDown", "righty", 1},
    {"LeftTrigger", "lefttrigger", 1}, {"RightTrigger", "righttrigger", 1},
};

constexpr int kFirstFunctionKey = key::F1;  // F1..F12 are consecutive codes

bool SameText(std::string_view a, std::string_view b) {
    // The size check comes first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char can
               // hold, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string KeyName(int code) {
    // Codes are lowercase but names uppercase: 97 ('a') becomes "A".
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 'A'));
    if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
    if (code >= kFirstFunctionKey && code < kFirstFunctionKey + 12)
        return "F" + std::to_string(code - kFirstFunctionKey + 1);
    for (const NamedKey& k : kKeys)
        if (k.code == code) return k.name;
    // An empty name marks a key this table cannot express; FirstPressed skips such keys.
    return {};
}

}  // namespace

InputSource InputSource::Key(int code) {
    InputSource s;
    s.kind_ = Kind::Key;
    s.code_ = code;
    s.name_ = KeyName(code);
    return s;
}

std::optional<InputSource> InputSource::Parse(std::string_view name) {
    // Single punctuation marks fall through to the kKeys search below.
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return Key(c);
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        const std::string_view digits = name.substr(1);
        // The limit of two digits is checked before stoi, so a long number cannot overflow it.
        // "f5" gives n = 5 and the code four after F1; "F13" passes this test but fails the range
        // check and ends up unmatched.
        if (std::all_of(digits.begin(), digits.end(),
                        [](char c) { return c >= '0' && c <= '9'; }) &&
            digits.size() <= 2) {
            const int n = std::stoi(std::string(digits));
            if (n >= 1 && n <= 12) return Key(kFirstFunctionKey + n - 1);
        }
    }
    for (const NamedKey& k : kKeys)
        if (SameText(name, k.name)) return Key(k.code);
    for (const NamedKey& k : kKeyAliases)
        if (SameText(name, k.name)) return Key(k.code);
    constexpr std::string_view kPad = "pad ";
    // Requires at least one character after the prefix. Case is ignored, and the stored name takes
    // the table's spelling, so "pad a" becomes "Pad A".
    if (name.size() > kPad.size() && SameText(name.substr(0, kPad.size()), kPad)) {
        const std::string_view rest = name.substr(kPad.size());
        for (const NamedPad& p : kPadButtons)
            if (SameText(rest, p.name)) {
                InputSource s;
                s.kind_ = Kind::PadButton;
                s.device_ = std::string("gamepad ") + p.device;
                s.name_ = std::string("Pad ") + p.name;
                return s;
            }
        for (const NamedPad& p : kPadAxes)
            if (SameText(rest, p.name)) {
                InputSource s;
                s.kind_ = Kind::PadAxis;
                s.device_ = std::string("gamepad ") + p.device;
                s.direction_ = p.direction;
                s.name_ = std::string("Pad ") + p.name;
                return s;
            }
    }
    return std::nullopt;
}

float InputSource::Amount(const InputState& input) const {
    switch (kind_) {
        case Kind::Key:
            return input.GetKey(code_) ? 1.0f : 0.0f;
        case Kind::PadButton:
            return input.GetButton(device_) ? 1.0f : 0.0f;
        case Kind::PadAxis: {
            // The sign turns the wanted side positive. With leftx at -0.8, LeftStickLeft sees 0.8
            // while LeftStickRight sees -0.8 and reports 0.
            const float v = input.GetAxis(device_) * direction_;
            if (v <= kStickDeadZone) return 0.0f;
            // Rescales what lies beyond the dead zone so the amount rises from 0 without a jump.
            // If the dead zone were 0.2, a reading of 0.6 would give 0.4 / 0.8 = 0.5.
            return std::min(1.0f, (v - kStickDeadZone) / (1.0f - kStickDeadZone));
        }
    }
    return 0.0f;
}

bool InputSource::Pressed(const InputState& input) const {
    switch (kind_) {
        case Kind::Key:
            return input.GetKeyDown(code_);
        case Kind::PadButton:
            return input.GetButtonDown(device_);
        case Kind::PadAxis:
            // InputState keeps current axis values but no edges for them, so an axis never counts
            // as newly pressed.
            return false;
    }
    return false;
}

// Keys win over pad buttons, and buttons over axes; the result is empty when nothing qualifies.
std::optional<InputSource> InputSource::FirstPressed(const InputState& input, float axisThreshold) {
    // Sets have no order: take the lowest code and the first name, so a frame with two presses
    // always gives the same answer.
    std::optional<int> key;
    // With Space (32) and B (98) down in the same frame, Space is returned.
    for (int code : input.keysDown())
        if (!KeyName(code).empty() && (!key || code < *key)) key = code;
    if (key) return Key(*key);
    for (const NamedPad& p : kPadButtons)
        if (input.buttonsDown().count(std::string("gamepad ") + p.device))
            return Parse(std::string("Pad ") + p.name);
    // Unlike the keys and buttons above, this tests a level, not an edge: a stick held past the
    // threshold matches on each call. The threshold must be above 0, because a resting axis reads
    // 0 and would match at once.
    for (const NamedPad& p : kPadAxes)
        if (input.GetAxis(std::string("gamepad ") + p.device) * p.direction >= axisThreshold)
            return Parse(std::string("Pad ") + p.name);
    return std::nullopt;
}

}  // namespace eng

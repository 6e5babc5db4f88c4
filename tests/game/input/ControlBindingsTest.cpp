// The player's bindings file: written with the defaults when absent, read when good, and when it
// cannot be read (broken JSON, an unknown action, an unknown key) one error line, the defaults,
// and the player's file kept aside untouched; rebinding saves at once and survives a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/input/ControlBindings.h"
#include "tests/common/TempDir.h"

namespace trayek::testing {
namespace {

namespace fs = std::filesystem;

// Checks ControlBindings against real files in a temporary folder. Load returns true only when the
// player's file was used; after an absent or unreadable file the object holds the defaults and a
// fresh file with them is in place. The tests compare file contents with ToJson, look at what else
// lies in the folder, and count the captured error lines. A second ControlBindings loading the
// same path stands for a restart of the game.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and Load
// can read it at once. Earlier contents are replaced. Binary mode keeps the bytes as given, which
// the later comparison of the kept file relies on.
void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

/// Every file of the folder but the bindings file itself.
std::vector<fs::path> Others(const fs::path& dir) {
    // Collected first and returned as a list, so a caller can delete the files while looping over
    // it without disturbing the directory iterator.
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != ControlBindings::kFileName) out.push_back(e.path());
    return out;
}

class ControlBindingsTest : public ::testing::Test {
  protected:
    eng::testing::TempDir dir{"bindings"};
    // Initialized from dir, so it has to be declared after it.
    fs::path file = dir / ControlBindings::kFileName;
    eng::ScopedLogCapture log;
    ControlBindings b;
};

TEST_F(ControlBindingsTest, AnAbsentFileIsWrittenWithTheDefaultsAndReadsBackTheSame) {
    // False although nothing went wrong: the bindings did not come from a file. No error line is
    // logged for it either.
    EXPECT_FALSE(b.Load(file.string()));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadAll(file), ControlBindings::Defaults().ToJson());
    EXPECT_EQ(b.Describe("throttle"), "W, Up, Pad RightTrigger");
    EXPECT_EQ(b.Describe("pause"), "Escape, Pad Start");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    ControlBindings again;
    EXPECT_TRUE(again.Load(file.string()));
    EXPECT_EQ(again.ToJson(), b.ToJson());
    EXPECT_TRUE(Others(dir.path()).empty());  // no temporary file left behind
}

TEST_F(ControlBindingsTest, AGoodFileIsUsedAndActionsItLeavesOutKeepTheirDefaults) {
    // Key names are accepted in any case and shown in their standard form. An empty list is valid
    // and leaves the action without a key, which Describe shows as "-".
    WriteAll(file, R"({"format": 1, "bindings": {"throttle": ["i", "pad a"], "horn": []}})");
    EXPECT_TRUE(b.Load(file.string()));
    EXPECT_EQ(b.Describe("throttle"), "I, Pad A");
    EXPECT_EQ(b.Describe("horn"), "-");
    EXPECT_EQ(b.Describe("brake"), "S, Down, Pad LeftTrigger");
    eng::InputState in;
    in.SetKey('i', true);
    EXPECT_EQ(b.Amount("throttle", in), 1.0f);
    in.SetKey('w', true);
    in.SetKey('i', false);
    EXPECT_EQ(b.Amount("throttle", in), 0.0f);  // W no longer drives
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(ControlBindingsTest, AnUnreadableFileGivesOneLineAndTheDefaultsAndIsKeptAsideUntouched) {
    struct Case {
        const char* what;
        std::string text;
        const char* why;
    };
    // The last three rows are well-formed JSON that is refused for its shape or its format number.
    const std::vector<Case> cases = {
        {"broken JSON", R"({"bindings": {"throttle": ["W")", "not valid JSON"},
        {"unknown action", R"({"bindings": {"fly": ["F"]}})", "unknown action \"fly\""},
        {"unknown key", R"({"bindings": {"horn": ["Klakson"]}})", "unknown key \"Klakson\""},
        {"not a list", R"({"bindings": {"horn": "K"}})", "is not a list of keys"},
        {"no bindings", R"([1, 2])", "no \"bindings\" object"},
        {"later format", R"({"format": 2, "bindings": {}})", "format is 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass starts without the file kept by the previous one, so that exactly one can be
        // expected below. The log is cleared for the same reason.
        for (const fs::path& p : Others(dir.path())) fs::remove(p);
        log.sink().Clear();
        WriteAll(file, c.text);
        EXPECT_FALSE(b.Load(file.string()));
        EXPECT_EQ(b.ToJson(), ControlBindings::Defaults().ToJson());
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.why));
        EXPECT_TRUE(log.Contains("default bindings"));
        // The player's file is kept aside as it was; a fresh file holds the defaults.
        const std::vector<fs::path> aside = Others(dir.path());
        // Fatal, because the next lines index into the list.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(b.keptAside(), aside[0].string());
        EXPECT_NE(aside[0].filename().string().find("bindings.json.bad-"), std::string::npos);
        EXPECT_TRUE(log.Contains(aside[0].filename().string()));
        EXPECT_EQ(ReadAll(aside[0]), c.text);
        EXPECT_EQ(ReadAll(file), ControlBindings::Defaults().ToJson());
    }
}

// The second kept file must get a name of its own and not replace the first, even when both are
// set aside within the same second.
TEST_F(ControlBindingsTest, TwoBadFilesInOneSecondAreBothKept) {
    WriteAll(file, "first");
    b.Load(file.string());
    // Overwrites the defaults that the first Load left in place.
    WriteAll(file, "second");
    b.Load(file.string());
    std::vector<std::string> kept;
    for (const fs::path& p : Others(dir.path())) kept.push_back(ReadAll(p));
    // Directory order is unspecified, so the contents are sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

// A new key replaces only the action's sources of the same kind, keyboard or pad, and is taken
// away from any action that had it.
TEST_F(ControlBindingsTest, RebindingTakesTheKeyFromOtherActionsAndIsSavedAtOnce) {
    b.Load(file.string());
    // K was the horn: now it is the throttle's one key, the stick stays.
    ASSERT_TRUE(b.Rebind("throttle", *eng::InputSource::Parse("K")));
    EXPECT_EQ(b.Describe("throttle"), "K, Pad RightTrigger");
    EXPECT_EQ(b.Describe("horn"), "Pad Y");
    // The same the other way round: the trigger replaces the horn's Pad Y and leaves the throttle
    // with K alone.
    ASSERT_TRUE(b.Rebind("horn", *eng::InputSource::Parse("Pad RightTrigger")));
    EXPECT_EQ(b.Describe("throttle"), "K");
    EXPECT_EQ(b.Describe("horn"), "Pad RightTrigger");
    // An unknown action is refused and changes nothing, as the comparison after the restart
    // confirms.
    EXPECT_FALSE(b.Rebind("fly", *eng::InputSource::Parse("F")));

    // No Save was called; what is read here was written by Rebind itself.
    ControlBindings restarted;
    EXPECT_TRUE(restarted.Load(file.string()));
    EXPECT_EQ(restarted.ToJson(), b.ToJson());
    EXPECT_TRUE(Others(dir.path()).empty());

    // Resetting is saved at once too, since the next object reads the defaults from the file.
    restarted.ResetToDefaults();
    ControlBindings again;
    again.Load(file.string());
    EXPECT_EQ(again.Describe("throttle"), "W, Up, Pad RightTrigger");
}

TEST_F(ControlBindingsTest, WithoutAPathNothingIsWrittenAndTheHelpListsEveryAction) {
    EXPECT_FALSE(b.Load(""));
    EXPECT_FALSE(b.Save());
    // Rebinding succeeds in memory even though it cannot be saved. H replaces the keyboard key and
    // Pad Y stays.
    EXPECT_TRUE(b.Rebind("horn", *eng::InputSource::Parse("H")));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    const std::string help = b.HelpText();
    // The help text has to follow the current bindings, so each expected line is built from
    // Describe.
    for (const ControlAction& a : b.actions())
        EXPECT_NE(help.find(a.caption + ": " + b.Describe(a.id)), std::string::npos) << a.id;
    EXPECT_NE(help.find("Klakson: H, Pad Y"), std::string::npos);
}

}  // namespace
}  // namespace trayek::testing

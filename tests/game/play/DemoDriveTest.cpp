// The scripted drive of the README's start command, run by the real executable headless on the
// content the builder writes: it passes (the bus reaches the stop, three passengers sit, the finish
// dialog opens) and reports each step.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/GameExecutable.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
    if (const char* env = std::getenv("TRAYEK_SOURCE_DIR"); env && *env) return env;
    return TRAYEK_SOURCE_ROOT;
}

class DemoDriveTest : public PlaySceneTest {};

TEST_F(DemoDriveTest, TheScriptedDriveReachesTheStopBoardsThePassengersAndFinishes) {
    const fs::path exe = GameExecutable();
    ASSERT_TRUE(fs::exists(exe)) << exe << " is missing: build the trayek target";
    const fs::path script = SourceDir() / "scripts" / "demo_drive.txt";
    ASSERT_TRUE(fs::exists(script)) << script;
    ASSERT_FALSE(BuiltContent().empty());

    const std::string command = "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '" + exe.string() +
                                "' --headless --scene Play --content-dir '" +
                                BuiltContent().string() + "' --data-dir '" + data.string() +
                                "' --script '" + script.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;

    EXPECT_NE(output.find("started in scene \"Play\" (headless)"), std::string::npos) << output;
    // What the script reports, in the order it happens (the log lines go their own way).
    size_t at = 0;
    for (const char* line : {"-- at the stop", "Penumpang1 sits", "Penumpang2 sits",
                             "Penumpang3 sits", "-- through the finish gate", "== arrived =="}) {
        at = output.find(line, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << line << "\" in order in:\n" << output;
    }
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
}

}  // namespace
}  // namespace trayek::testing

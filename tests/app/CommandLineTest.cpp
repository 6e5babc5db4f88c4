// The executable's command line: bad values are one line and a failing exit before anything
// starts; the log goes to the data folder; --seconds is game time.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Starts the real executable through the shell with a data folder of the test's own and judges it
// from outside, by exit status, printed text and log files. Run puts both output streams in one
// file and reads it back with Read, which also serves for the logs. Runs within one test share the
// data folder, which the log test relies on; separate tests do not.
class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "trayek-command-line-XXXXXX").string();
        // The call writes the chosen name over the X's in `pattern`, which is why the string is
        // copied to root_ only afterwards.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs the game; returns its exit status (-1 for a signal) and fills `output`.
    int Run(const std::string& arguments, std::string& output) {
        // The captured output lies beside the data folder, not in it, so it does not mix with what
        // the game writes there.
        const fs::path out = root_ / "out.txt";
        const std::string cmd = std::string(TRAYEK_EXECUTABLE) + " --data-dir " +
                                (root_ / "data").string() + " " + arguments + " > " + out.string() +
                                " 2>&1";
        const int rc = std::system(cmd.c_str());
        // The text is read before the status is examined, so a failed run still has its output for
        // the test's message.
        output = Read(out);
        if (WIFSIGNALED(rc) || !WIFEXITED(rc)) return -1;
        return WEXITSTATUS(rc);
    }

    // A file that cannot be opened gives an empty string, so a missing log shows up as a failed
    // search.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root_;
};

TEST_F(CommandLineTest, EachBadValueIsOneLineAndAFailingExitBeforeAFrameRuns) {
    struct Case {
        std::string arguments;
        std::string message;
        int exitCode;
    };
    // This folder exists but is no script and holds no scenes, so it serves both as a script that
    // is a folder and as a content folder without content.
    const std::string folder = root_.string();
    // Status 2 goes with options or numbers that are refused as written. Status 1 goes with
    // well-formed options whose scene, script or folder cannot be used. Some messages are only the
    // part that matters, as the search is for a substring.
    const Case cases[] = {
        {"--seconds nan", "--seconds: \"nan\" is not a finite number", 2},
        {"--seconds inf", "--seconds: \"inf\" is not a finite number", 2},
        {"--seconds 1e10", "--seconds: \"1e10\" is out of range (0 to 86400)", 2},
        {"--seconds -1", "--seconds: \"-1\" is out of range", 2},
        {"--seconds 10s", "--seconds: \"10s\" is not a number", 2},
        {"--frames 1e10", "--frames: \"1e10\" is out of range (0 to 10000000)", 2},
        {"--frames 2.5", "--frames: \"2.5\" is not a whole number", 2},
        {"--frames -3", "--frames: \"-3\" is out of range", 2},
        {"--width nan", "--width", 2},
        {"--no-such-option", "no-such-option", 2},
        {"--scene ../templates/Finish", "the scene \"../templates/Finish\" is a path", 1},
        {"--scene scenes/Play", "is a path", 1},
        {"--scene ..", "is a path", 1},
        {"--scene NoSuchScene", "no built scene \"NoSuchScene\"", 1},
        {"--script " + folder, "the script \"" + folder + "\" is a folder, not a file", 1},
        {"--script " + folder + "/missing.txt", "cannot read the script", 1},
        {"--content-dir " + folder + "/nowhere", "the content folder", 1},
        {"--content-dir " + folder, "has no built scenes", 1},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(Run("--headless " + c.arguments, output), c.exitCode) << c.arguments;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.arguments << ": " << output;
        // Both streams are in the text, so one newline means one line in total, with no log line
        // before or after the error.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        // The start line is missing only if the run ended before the scene began.
        EXPECT_EQ(output.find("started in scene"), std::string::npos) << output;
    }
}

TEST_F(CommandLineTest, SceneNamesWithSpacesAndTheSampleStillStart) {
    std::string output;
    EXPECT_EQ(Run("--headless --scene Sample --frames 2", output), 0) << output;
    EXPECT_NE(output.find("started in scene \"Sample\""), std::string::npos) << output;
    // "Terrain 1" is a built scene whose name has a space in it.
    const char* built = std::getenv("TRAYEK_CONTENT_DIR");
    ASSERT_TRUE(built);
    // Whether this scene is present depends on the content that was built, so both outcomes are
    // tested.
    if (fs::exists(fs::path(built) / "scenes" / "Terrain 1.json")) {
        // The single quotes make the shell pass the name as one argument in spite of its space.
        EXPECT_EQ(Run("--headless --scene 'Terrain 1' --frames 2", output), 0) << output;
    } else {
        EXPECT_EQ(Run("--headless --scene 'Terrain 1' --frames 2", output), 1) << output;
        // Even without the scene, the message must repeat the full name, which shows that it was
        // not cut at the space.
        EXPECT_NE(output.find("no built scene \"Terrain 1\""), std::string::npos) << output;
    }
}

TEST_F(CommandLineTest, TheLogIsWrittenInTheDataFolderAndThePreviousRunsIsKept) {
    std::string output;
    // The two runs stop after different numbers of frames, 3 and 30, so each log can be told from
    // the other.
    ASSERT_EQ(Run("--headless --scene Sample --frames 3", output), 0) << output;
    ASSERT_EQ(Run("--headless --scene Sample --seconds 0.5", output), 0) << output;
    const std::string log = Read(root_ / "data" / "trayek.log");
    // The second run must have moved the first run's log to this name before starting its own.
    const std::string previous = Read(root_ / "data" / "trayek.log.1");
    EXPECT_NE(log.find("started in scene \"Sample\" (headless)"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped after 30 frames"), std::string::npos) << log;  // 0.5 s of 1/60
    EXPECT_NE(previous.find("stopped after 3 frames"), std::string::npos) << previous;
    EXPECT_EQ(log.find("stopped after 3 frames"), std::string::npos) << "a fresh file each run";
}

TEST_F(CommandLineTest, StatsArePrintedWhenTheRunEnds) {
    std::string output;
    ASSERT_EQ(Run("--headless --draw --stats --frames 30", output), 0) << output;
    EXPECT_NE(output.find("frame statistics: 30 frames"), std::string::npos) << output;
    // The leading spaces belong to the expected layout, so a change of indentation fails here.
    EXPECT_NE(output.find("  frame time: median "), std::string::npos) << output;
    EXPECT_NE(output.find("peak resident memory: "), std::string::npos) << output;
    EXPECT_NE(output.find("    fixed steps "), std::string::npos) << output;
    // The space before the number matters: without it, an average such as 10.0 would match as
    // well.
    EXPECT_EQ(output.find(" 0.0 draw calls"), std::string::npos) << "the driving scene draws";
    // Without --draw nobody sees the frames of a headless run, and none is drawn.
    ASSERT_EQ(Run("--headless --stats --frames 30", output), 0) << output;
    EXPECT_NE(output.find("frame statistics: 30 frames"), std::string::npos) << output;
    // The 30 frames are still counted, so the zeros come from not drawing and not from a run that
    // did nothing.
    EXPECT_NE(output.find("per frame: 0.0 draw calls, 0 triangles"), std::string::npos) << output;
}

}  // namespace

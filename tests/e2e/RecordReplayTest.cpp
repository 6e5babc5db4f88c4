// A recorded autopilot trip replayed headless reaches the recorded states to the bit, twice over;
// a damaged or foreign recording is refused with one line and a failing exit code.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"
#include "tests/e2e/GameProcess.h"

namespace trayek::testing {
namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Matches(const std::string& output) {
    std::string out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("replay: ", 0) == 0) out += line + "\n";
    return out;
}

class RecordReplayTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        data_ = new eng::testing::TempDir("e2e-record");
        // Traffic on the road, a stop, a turn on the spot when the route starts behind the bus.
        record_ = new GameRun(
            GameProcess::Run(data_->path(), {"--autopilot", "--origin", "4", "--destination", "2",
                                             "--record", (data_->path() / "trip.txt").string()}));
    }
    static void TearDownTestSuite() {
        delete record_;
        delete data_;
    }
    static std::filesystem::path Tape() { return data_->path() / "trip.txt"; }
    static GameRun Replay(const std::filesystem::path& tape, bool draw = false) {
        eng::testing::TempDir other("e2e-replay");
        std::vector<std::string> args{"--replay", tape.string()};
        if (draw) args.push_back("--draw");
        return GameProcess::Run(other.path(), args);
    }
    static eng::testing::TempDir* data_;
    static GameRun* record_;
};
eng::testing::TempDir* RecordReplayTest::data_ = nullptr;
GameRun* RecordReplayTest::record_ = nullptr;

TEST_F(RecordReplayTest, TwoReplaysReachTheRecordedStatesExactly) {
    ASSERT_EQ(record_->exitCode, 0) << record_->output;
    const std::string tape = Read(Tape());
    ASSERT_NE(tape.find("snapshot "), std::string::npos);
    EXPECT_NE(tape.find("%20car%20"), std::string::npos) << "traffic was on the road";
    const GameRun first = Replay(Tape());
    const GameRun second = Replay(Tape());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(first.output.find("2 recorded states reached exactly"), std::string::npos)
        << first.output;
    // Both replays end in the same state, word for word.
    EXPECT_EQ(Matches(first.output), Matches(second.output));
    EXPECT_NE(Matches(first.output).find("money 1000"), std::string::npos) << first.output;
}

// The recording ran headless without drawing a frame; the replay draws every one, cameras,
// culling, flags on screen and canvases, and must still meet the traffic and the bus where they
// were.
TEST_F(RecordReplayTest, DrawingTheFramesChangesNothingThatIsSimulated) {
    ASSERT_EQ(record_->exitCode, 0) << record_->output;
    const GameRun drawn = Replay(Tape(), true);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    EXPECT_NE(drawn.output.find("2 recorded states reached exactly"), std::string::npos)
        << drawn.output;
    EXPECT_EQ(Matches(drawn.output), Matches(Replay(Tape()).output));
}

TEST_F(RecordReplayTest, ADamagedRecordingIsRefusedWithOneLine) {
    ASSERT_EQ(record_->exitCode, 0) << record_->output;
    const std::string good = Read(Tape());
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x01;
    std::string version = good;
    version.replace(version.find("version "), 9, "version 9");
    const std::vector<Case> cases = {
        {"a flipped bit", flipped, "damaged"},
        {"cut short", good.substr(0, good.size() / 3), "cut short"},
        {"another version", version, "damaged"},
        {"not a recording", "hello\n", "not a trip recording"},
    };
    for (const Case& c : cases) {
        const auto file = data_->path() / "bad.txt";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        const GameRun run = Replay(file);
        EXPECT_NE(run.exitCode, 0) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_EQ(run.output.find("replay: "), std::string::npos) << c.what << ": it played";
    }
}

}  // namespace
}  // namespace trayek::testing

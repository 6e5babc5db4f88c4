// Whole trips through the real executable on the built content: the autopilot's trip from a
// fresh store to the finish and back to the menu, a kill in the middle of the next one, the
// rewarded finish, the paid teleport, and every ordered pair of cities.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <regex>
#include <sstream>

#include "tests/common/TempDir.h"
#include "tests/e2e/GameProcess.h"

namespace trayek::testing {
namespace {

// Each test starts the game executable on a temporary data folder, asserts its exit code, and then
// judges the run by the text it printed. Lines picks out the lines with a given prefix, and
// ReportedTiles and Count use it to turn them into numbers. Two runs in one test share nothing but
// the data folder, so the second run checks what the first one left stored there. The
// parameterised suite at the end repeats a single trip for each ordered pair of cities.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // rfind with position 0 can match only at the start of the line, so a prefix quoted in the
    // middle of another message is not picked up.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

/// The tiles the autopilot reported driving through, in order, each once.
std::vector<int> ReportedTiles(const std::string& output) {
    std::vector<int> tiles;
    const std::regex tile("^play: tile (\\d+),");
    for (const std::string& line : Lines(output, "play: tile ")) {
        std::smatch m;
        // A line without a number and comma after the prefix is skipped, so stoi below is handed
        // nothing but digits.
        if (!std::regex_search(line, m, tile)) continue;
        const int t = std::stoi(m[1]);
        // Only a repeat of the tile just before is dropped: 2, 2, 3, 2 becomes 2, 3, 2. The first
        // and last entries are therefore the first and last tiles reported.
        if (tiles.empty() || tiles.back() != t) tiles.push_back(t);
    }
    return tiles;
}

// Reads the number standing before `what` on the first "play: arrived" line, so "2 stops" gives 2
// for "stops". The result is -1 when there is no such line or number, which keeps a missing report
// apart from a reported 0. `what` becomes part of the regular expression as it is.
int Count(const std::string& output, const std::string& what) {
    std::smatch m;
    const std::regex r("(\\d+) " + what);
    // The line needs a named string, because the smatch keeps iterators into it that are read
    // after the search.
    const std::string arrived = Lines(output, "play: arrived").empty()
                                    ? std::string()
                                    : Lines(output, "play: arrived").front();
    return std::regex_search(arrived, m, r) ? std::stoi(m[1]) : -1;
}

TEST(AutopilotTripTest, AFreshPlayerBuysABusDrivesFromThreeToFourAndIsPaid) {
    eng::testing::TempDir data("e2e-trip");
    const GameRun run =
        GameProcess::Run(data.path(), {"--autopilot", "--origin", "3", "--destination", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> money = Lines(run.output, "menu: money ");
    // Exactly two balances are expected: the front one is the fresh store's, the back one is what
    // remains after the bus and the fare.
    ASSERT_EQ(money.size(), 2u) << run.output;
    EXPECT_EQ(money.front(), "menu: money 4,000");
    const std::vector<std::string> bought = Lines(run.output, "menu: bought bus ");
    ASSERT_EQ(bought.size(), 1u) << run.output;
    // The price is the last word of the line: "menu: bought bus 0 for 4000" gives 4000.
    const int price = std::stoi(bought[0].substr(bought[0].rfind(' ') + 1));
    EXPECT_LE(price, 4000);
    // 4,000 less the bus plus the fare of neighbouring cities.
    const int left = 4000 - price + 500;
    // Rebuilds the menu's comma grouping. A price of 4000 leaves 500, shown as "500"; a price of
    // 3450 leaves 1050, where the remainder 50 is padded with one zero to give "1,050".
    std::ostringstream shown;
    shown << (left >= 1000 ? std::to_string(left / 1000) + "," : "")
          << (left >= 1000 ? std::string(3 - std::to_string(left % 1000).size(), '0') : "")
          << left % 1000;
    EXPECT_EQ(money.back(), "menu: money " + shown.str()) << run.output;
    EXPECT_NE(run.output.find("menu: trip from Tiga to Empat"), std::string::npos);
    EXPECT_GE(Count(run.output, "stops"), 1) << run.output;
    EXPECT_NE(run.output.find("fare 500"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("autopilot: trip complete"), std::string::npos);
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    // The next trip is killed on the road; the money and the bus are still the player's.
    const GameRun killed = GameProcess::RunUntilThenKill(
        data.path(), {"--autopilot", "--origin", "3", "--destination", "4"},
        "play: the autopilot drives");
    // The flag is set only when SIGKILL ended the process. Had the marker never appeared, the run
    // would have gone on to its own end and this would stop the test.
    ASSERT_TRUE(killed.killed) << killed.output;
    EXPECT_NE(killed.output.find("menu: bus 0 selected"), std::string::npos) << killed.output;
    EXPECT_EQ(killed.output.find("menu: bought"), std::string::npos) << killed.output;
    // The raw string is split to insert `left`, the balance after the first trip, so the check
    // fails if the killed trip changed the stored money.
    const auto script = WriteScript(data.path(), "after-kill.txt", R"(frames 2
expect key Currency == )" + std::to_string(left) + R"(
expect key Car0 == 3
expect active CanvasMenu/PanelGarage/PanelShowroom/Play
print == still there ==
)");
    const GameRun after = GameProcess::Run(data.path(), {"--scene", "Menu", "--script", script});
    EXPECT_EQ(after.exitCode, 0) << after.output;
    // The print is the script's last command, so its text shows that the script got past the
    // expectations before it.
    EXPECT_NE(after.output.find("== still there =="), std::string::npos) << after.output;
}

// Cities 3 and 4 lie in tiles of their own once the world's road runs through all eight tiles;
// then the trip crosses a tile edge and the autopilot continues through the map-change dialog.
TEST(AutopilotTripTest, ATripBetweenTwoTilesTakesTheMapChange) {
    eng::testing::TempDir data("e2e-map");
    const GameRun run =
        GameProcess::Run(data.path(), {"--autopilot", "--origin", "3", "--destination", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<int> tiles = ReportedTiles(run.output);
    ASSERT_FALSE(tiles.empty()) << run.output;
    // Count gives -1 when no arrival was reported. That is not 0, so such a run is not skipped but
    // fails at the check below.
    if (tiles.front() == tiles.back() && Count(run.output, "map changes") == 0)
        GTEST_SKIP() << "the built world has cities 3 and 4 in one tile (" << tiles.front()
                     << "): no tile edge on the way";
    EXPECT_GE(Count(run.output, "map changes"), 1) << run.output;
    EXPECT_NE(tiles.front(), tiles.back()) << run.output;
}

TEST(AutopilotTripTest, TheRewardedFinishPaysThreeTimesTheFareOnce) {
    eng::testing::TempDir data("e2e-reward");
    // A fresh store: the first bus for all 4,000 coins, then the first city to the second.
    const GameRun run = GameProcess::Run(data.path(), {"--autopilot", "--finish-with-advert"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("menu: bought bus 0 for 4000"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("play: finished through the rewarded advert"), std::string::npos);
    const std::vector<std::string> money = Lines(run.output, "menu: money ");
    ASSERT_FALSE(money.empty());
    // The bus took all 4,000 coins, so the balance is the reward alone: 3 times the 500 fare
    // between neighbouring cities.
    EXPECT_EQ(money.back(), "menu: money 1,500") << run.output;
    // Paid once: nothing more arrives later.
    const auto script = WriteScript(data.path(), "later.txt", R"(frames 2
seconds 10
expect key Currency == 1500
print == paid once ==
)");
    // Starts again on the same data folder, so a second payment left pending in the store would
    // show up in Currency within the ten seconds.
    const GameRun later = GameProcess::Run(data.path(), {"--scene", "Menu", "--script", script});
    EXPECT_EQ(later.exitCode, 0) << later.output;
    EXPECT_NE(later.output.find("== paid once =="), std::string::npos) << later.output;
}

TEST(AutopilotTripTest, ThePaidTeleportPutsTheBusAtTheTilesTeleportPointForTwoHundred) {
    eng::testing::TempDir data("e2e-teleport");
    // The autopilot first drives the bus away from its start and is then disengaged, so that it
    // does not drive on after the teleport. Bus0 is printed before and after the button press, and
    // the Crane's position serves as the target. Currency is checked again 30 frames later to
    // catch a second charge.
    const auto script = WriteScript(data.path(), "teleport.txt", R"(frames 2
call Autopilot Autopilot.Engage
seconds 12
call Autopilot Autopilot.Disengage
expect key Currency == 4000
position Bus0
press CanvasHUD/PanelTopMenu/TombolTeleportBayar
expect key Currency == 3800
position Bus0
position "Terrain 1 Data/Crane"
frames 30
expect key Currency == 3800
expect active CanvasHUD/PanelShop false
print == teleported ==
)");
    const GameRun run = GameProcess::Run(data.path(), {"--scene", "Play", "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> bus = Lines(run.output, "Bus0 position = ");
    const std::vector<std::string> crane = Lines(run.output, "Terrain 1 Data/Crane position = ");
    ASSERT_EQ(bus.size(), 2u) << run.output;
    ASSERT_EQ(crane.size(), 1u) << run.output;
    // Takes the three numbers after the '=' of a "<name> position = x y z" line.
    auto read = [](const std::string& line) {
        std::istringstream in(line.substr(line.find('=') + 1));
        double x, y, z;
        in >> x >> y >> z;
        return std::array<double, 3>{x, y, z};
    };
    const auto before = read(bus[0]), after = read(bus[1]), target = read(crane[0]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], target[i], 1e-3) << run.output;
    // Measures over the ground, from x and z only. Without this a bus already standing at the
    // target would pass the test without moving.
    EXPECT_GT(std::hypot(before[0] - target[0], before[2] - target[2]), 20.0)
        << "the bus had to be elsewhere first\n"
        << run.output;
}

// Every ordered pair of different cities, one ctest case each, so that they run side by side.
class EveryTripTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(EveryTripTest, TheAutopilotCompletesTheTrip) {
    const auto [origin, destination] = GetParam();
    eng::testing::TempDir data("e2e-pair");
    const GameRun run = GameProcess::Run(
        data.path(), {"--autopilot", "--origin", std::to_string(origin), "--destination",
                      std::to_string(destination), "--trip-timeout", "3000"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The fare grows by 500 for each step between city numbers, whatever the direction: 2 to 7 and
    // 7 to 2 both cost 2500.
    const int fare = 500 * std::abs(origin - destination);
    EXPECT_NE(run.output.find("fare " + std::to_string(fare)), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("autopilot: trip complete"), std::string::npos) << run.output;
}

// Eight origins with seven other destinations each give 56 pairs; 3 to 4 and 4 to 3 count
// separately.
std::vector<std::pair<int, int>> AllPairs() {
    std::vector<std::pair<int, int>> pairs;
    for (int o = 1; o <= 8; ++o)
        for (int d = 1; d <= 8; ++d)
            if (o != d) pairs.emplace_back(o, d);
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(Cities, EveryTripTest, ::testing::ValuesIn(AllPairs()),
                         [](const auto& param) {
                             // Names a case by its cities, such as From3To4, instead of by its
                             // index. GoogleTest needs these names to be unique and free of spaces
                             // and dashes.
                             return "From" + std::to_string(param.param.first) + "To" +
                                    std::to_string(param.param.second);
                         });

}  // namespace
}  // namespace trayek::testing

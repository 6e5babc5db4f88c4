// The driving scene started straight from the command line, without the menu: the trip still has
// its two city numbers, so it pays a fare, and the rewarded finish pays three times that; a trip
// the store already holds is kept as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/TempDir.h"

namespace {

// Runs the game headless in "Play" on `data` with the console script; the exit code and output.
int RunPlay(const eng::testing::TempDir& folder, const std::string& script, std::string& output) {
    const std::string file = (folder / "script.txt").string();
    std::ofstream(file) << script;
    const std::string cmd = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ") +
                            TRAYEK_EXECUTABLE + " --headless --scene Play --data-dir " +
                            (folder / "data").string() + " --script " + file + " > " + file +
                            ".out 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(file + ".out");
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return rc;
}

TEST(DirectTrip, AFreshStoreDrivesCityOneToTwoAndTheRewardedFinishPaysThreeTimesItsFare) {
    const eng::testing::TempDir folder("direct-trip");
    ASSERT_FALSE(folder.empty());
    std::string output;
    const int rc = RunPlay(folder,
                           "expect key OriginID == 1\n"
                           "expect key DestinationID == 2\n"
                           "expect key Currency == 4000\n"
                           "frames 1\n"
                           "expect field GameManager GameManager.TotalGaji == 500\n"
                           "seconds 2\n"
                           "activate CanvasHUD/PanelFinish true\n"
                           "press CanvasHUD/PanelFinish/TombolFinishYes\n"
                           "wait exists MenuManager timeout 90\n"
                           "expect key Currency == 5500\n"
                           "print == paid ==\n",
                           output);
    EXPECT_EQ(rc, 0) << output;
    EXPECT_NE(output.find("== paid =="), std::string::npos) << output;
}

TEST(DirectTrip, ATripTheStoreHoldsIsKeptAndAHalfStoredCityIsCompletedFromItsOtherHalf) {
    const eng::testing::TempDir folder("direct-trip-kept");
    ASSERT_FALSE(folder.empty());
    std::string output;
    // The first run leaves a player with money; the second finds the trip half written.
    ASSERT_EQ(RunPlay(folder,
                      "delkeys\n"
                      "setkey int Currency 900\n"
                      "setkey string Origin Tujuh\n"
                      "setkey int DestinationID 4\n",
                      output),
              0)
        << output;
    const int rc = RunPlay(folder,
                           "expect key Currency == 900\n"
                           "expect key Origin == Tujuh\n"
                           "expect key OriginID == 7\n"
                           "expect key Destination == Empat\n"
                           "expect key DestinationID == 4\n"
                           "frames 1\n"
                           "expect field GameManager GameManager.TotalGaji == 1500\n",
                           output);
    EXPECT_EQ(rc, 0) << output;
}

}  // namespace

// The whole loop through the real executable and its automation console: the game boots in the
// menu behind the loading manager, loads the driving scene, the bus drives into the finish gate,
// "No" is pressed twice in one frame, the menu comes back and the stored money is 500 higher
// per city of the trip, once; `trayek analytics` then lists both presses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/GameExecutable.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

namespace fs = std::filesystem;

std::string RunCommand(const std::string& command, int& status) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string output;
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    status = pclose(pipe);
    return output;
}

class FinishTripTest : public PlaySceneTest {};

TEST_F(FinishTripTest, FromTheMenuToTheFinishAndBackPaysTheFareOnce) {
    const fs::path exe = GameExecutable();
    ASSERT_TRUE(fs::exists(exe)) << exe;
    ASSERT_FALSE(BuiltContent().empty());
    const fs::path script = data / "finish.txt";
    {
        std::ofstream f(script);
        f << "wait log \"Komplit 2\" timeout 20\n"
             "setkey int Currency 4000\n"
             "setkey string Origin Satu\nsetkey int OriginID 1\n"
             "setkey string Destination Tiga\nsetkey int DestinationID 3\n"
             "call LoadingManager LoadingManager.LoadPlay\n"
             "wait exists CanvasHUD timeout 20\n"
             "wait field LoadingManager LoadingManager.prossesLoading == false timeout 20\n"
             "expect field GameManager GameManager.TotalGaji == 1000\n"
             "press CanvasHUD/PanelSembunyi/PanelKontrol/PanelTransmisi/TombolD\n"
             "call CanvasHUD GameInput.VehicleAccel 0.8\n"
             "wait field GameManager GameManager.Finish == true timeout 90\n"
             "frames 1\n"
             "expect active CanvasHUD/PanelFinish\n"
             "expect key Currency == 4000\n"
             "press CanvasHUD/PanelFinish/TombolFinishNo\n"
             "press CanvasHUD/PanelFinish/TombolFinishNo\n"
             "wait exists MenuManager timeout 20\n"
             "seconds 8\n"
             "expect key Currency == 5000\n"
             "expect exists LoadingManager\n"
             "print == back in the menu ==\n";
    }
    const std::string env = "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ";
    int status = -1;
    std::string output =
        RunCommand(env + "'" + exe.string() + "' --headless --scene Menu --content-dir '" +
                       BuiltContent().string() + "' --data-dir '" + data.string() + "' --script '" +
                       script.string() + "'",
                   status);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("== back in the menu =="), std::string::npos) << output;
    EXPECT_NE(output.find("Showing interstitial ad."), std::string::npos) << output;

    std::string listing = RunCommand(
        env + "'" + exe.string() + "' analytics --data-dir '" + data.string() + "'", status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << listing;
    EXPECT_NE(listing.find("2  tombol_finish_no"), std::string::npos) << listing;
}

}  // namespace
}  // namespace trayek::testing

// The game as a player meets it: the real executable in a window on the X display, worked with
// real X input (XTest through xdotool: pointer moves, clicks, key presses). It clicks through the
// menu to a trip, drives half a minute on the keys with a pause on the way, lets the autopilot
// take the bus to the finish, and checks the screenshots of the menu, the HUD, the pause panel
// and the finish dialog pixel by pixel.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Image.h"
#include "tests/common/Rgb.h"

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

struct Rect {
    float left = 0, top = 0, width = 0, height = 0;
};

using trayek::testing::Rgb;

// Runs a command of the X tools; its first output line.
std::string Sh(const std::string& command) {
    std::string out;
    if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        if (fgets(buffer, sizeof buffer, p)) out = buffer;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class WindowTripTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        ASSERT_FALSE(Sh("command -v xdotool").empty()) << "xdotool is missing (scripts/setup.sh)";
        char pattern[] = "/tmp/trayek-window-trip-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        temp = pattern;
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
        std::error_code ec;
        if (!temp.empty() && !std::getenv("TRAYEK_KEEP_SCREENSHOT")) fs::remove_all(temp, ec);
    }

    void Start(const std::string& script) {
        const fs::path file = temp / "window-trip.txt";
        std::ofstream(file) << script;
        std::vector<std::string> argv{(BuildDir() / "app" / "trayek").string(),
                                      "--width",
                                      "1280",
                                      "--height",
                                      "720",
                                      "--no-vsync",
                                      "--content-dir",
                                      (BuildDir() / "content").string(),
                                      "--data-dir",
                                      (temp / "data").string(),
                                      "--script",
                                      file.string()};
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
    }

    // Reads the game's output until a line starting with `marker`; false at its end or timeout.
    bool Until(const std::string& marker, double seconds = 180.0) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            size_t nl;
            while ((nl = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                output += line + "\n";
                const size_t r = line.find(" rect = ");
                if (r != std::string::npos) {
                    std::istringstream in(line.substr(r + 8));
                    Rect rect;
                    in >> rect.left >> rect.top >> rect.width >> rect.height;
                    rects[line.substr(0, r)] = rect;
                }
                if (line.rfind(marker, 0) == 0) return true;
            }
            const auto left = until - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero()) return false;
            pollfd p{out, POLLIN, 0};
            const int ms = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
            if (poll(&p, 1, std::min(ms, 1000)) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(out, buffer, sizeof buffer);
            if (n <= 0) return false;
            pending.append(buffer, static_cast<size_t>(n));
        }
    }

    std::string Window() {
        if (window.empty())
            window = Sh("xdotool search --sync --onlyvisible --name '^Trayek$' | head -1");
        return window;
    }
    // A real click (XTest) in the middle of the rectangle the game reported for `path`.
    void Click(const std::string& path) {
        ASSERT_TRUE(rects.count(path)) << "no rect of " << path << "\n" << output;
        const Rect r = rects[path];
        const std::string w = Window();
        ASSERT_FALSE(w.empty()) << "no game window on the display";
        const int x = static_cast<int>(r.left + r.width / 2),
                  y = static_cast<int>(r.top + r.height / 2);
        ASSERT_EQ(std::system(("xdotool mousemove --window " + w + " " + std::to_string(x) + " " +
                               std::to_string(y) + " sleep 0.2 mousedown 1 sleep 0.2 mouseup 1")
                                  .c_str()),
                  0);
    }
    void Key(const std::string& action, const std::string& key) {
        const std::string w = Window();
        std::system(("xdotool windowfocus --sync " + w + " " + action + " " + key).c_str());
    }

    eng::Image Shot(const std::string& name) {
        eng::Image img;
        EXPECT_TRUE(eng::LoadPng((temp / (name + ".png")).string(), img)) << name;
        return img;
    }
    // The mean colour of a few pixels around a point given from the window's top left.
    static Rgb Patch(const eng::Image& img, float x, float yTop, int half = 2) {
        Rgb sum;
        int n = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                const int px = static_cast<int>(x) + dx;
                const int py = img.height - 1 - (static_cast<int>(yTop) + dy);
                sum.r += static_cast<float>(img.At(px, py, 0));
                sum.g += static_cast<float>(img.At(px, py, 1));
                sum.b += static_cast<float>(img.At(px, py, 2));
                ++n;
            }
        return {sum.r / n, sum.g / n, sum.b / n};
    }
    // A "go" button's green face, sampled inside its left end clear of the caption.
    void ExpectGreenButton(const eng::Image& img, const std::string& path) {
        ASSERT_TRUE(rects.count(path)) << path;
        const Rect r = rects[path];
        const Rgb c = Patch(img, r.left + 0.12f * r.width, r.top + r.height / 2);
        EXPECT_GT(c.g, c.r + 40.0f) << path << " is not the green of a go button";
        EXPECT_GT(c.g, c.b + 20.0f) << path;
    }

    fs::path temp;
    pid_t pid = -1;
    int out = -1;
    std::string pending, output, window;
    std::map<std::string, Rect> rects;
};

TEST_F(WindowTripTest, ClicksThroughTheMenuDrivesOnTheKeysAndReachesTheFinish) {
    const std::string shots = temp.string();
    const std::string kBuy = "CanvasMenu/PanelGarage/PanelShowroom/Buy/TombolBeli";
    const std::string kSelect = "CanvasMenu/PanelGarage/PanelShowroom/Play/TombolPilih";
    const std::string kOrigin = "CanvasMenu/PanelMap/PanelOrigin/Origin1";
    const std::string kDestination = "CanvasMenu/PanelMap/PanelDestination/Destination2";
    const std::string kGearD = "CanvasHUD/PanelSembunyi/PanelKontrol/PanelTransmisi/TombolD";
    const std::string kYes = "CanvasHUD/PanelFinish/TombolFinishYes";
    const std::string kResume = "CanvasJeda/PanelJeda/HalamanUtama/TombolLanjut";
    // The script waits for what the player does and says when it has the next place to click.
    std::string script = R"(frames 20
wait active AdOverlay/Tutup timeout 60
frames 2
rect AdOverlay/Tutup
print @advert
seconds 3
wait active CanvasMenu/PanelGarage timeout 60
frames 5
screenshot SHOTS/menu.png
rect BUY
print @menu
wait key Car0 == 3 timeout 60
frames 5
rect SELECT
print @bought
wait active CanvasMenu/PanelMap/PanelOrigin timeout 60
frames 5
rect ORIGIN
print @trip
wait active CanvasMenu/PanelMap/PanelDestination timeout 60
frames 5
rect DESTINATION
print @origin
wait exists GameManager timeout 120
seconds 4
rect GEAR
print @play
seconds 2
screenshot SHOTS/hud.png
position Bus0
print @drive
seconds 12
print @pause
wait active CanvasJeda/PanelJeda timeout 60
frames 10
screenshot SHOTS/pause.png
rect RESUME
print @paused
wait active CanvasJeda/PanelJeda false timeout 60
seconds 16
position Bus0
print @drove
seconds 2
call Autopilot Autopilot.Engage
wait active CanvasHUD/PanelFinish timeout 900
frames 10
screenshot SHOTS/finish.png
rect YES
print @finish
press CanvasHUD/PanelFinish/TombolFinishNo
wait exists CanvasMenu timeout 60
frames 5
print @menu-again
)";
    for (const auto& [word, value] :
         std::vector<std::pair<std::string, std::string>>{{"SHOTS", shots},
                                                          {"BUY", kBuy},
                                                          {"SELECT", kSelect},
                                                          {"ORIGIN", kOrigin},
                                                          {"DESTINATION", kDestination},
                                                          {"GEAR", kGearD},
                                                          {"YES", kYes},
                                                          {"RESUME", kResume}})
        for (size_t at; (at = script.find(word)) != std::string::npos;)
            script.replace(at, word.size(), value);
    Start(script);

    ASSERT_TRUE(Until("@advert")) << output;
    Click("AdOverlay/Tutup");
    ASSERT_TRUE(Until("@menu")) << output;
    Click(kBuy);
    ASSERT_TRUE(Until("@bought")) << output;
    Click(kSelect);
    ASSERT_TRUE(Until("@trip")) << output;
    Click(kOrigin);
    ASSERT_TRUE(Until("@origin")) << output;
    Click(kDestination);
    ASSERT_TRUE(Until("@play")) << output;
    Click(kGearD);  // the gear panel's D, then the keys drive
    ASSERT_TRUE(Until("@drive")) << output;
    // Half a minute on the keys: gas in bursts, so the bus keeps a town's pace; Escape pauses on
    // the way and the pause panel's "resume" button, clicked, lets it go on.
    auto drive = [&](int bursts) {
        for (int i = 0; i < bursts; ++i) {
            Key("keydown", "w");
            usleep(1200 * 1000);
            Key("keyup", "w");
            usleep(800 * 1000);
        }
    };
    drive(5);
    ASSERT_TRUE(Until("@pause", 60.0)) << output;
    Key("key", "Escape");
    ASSERT_TRUE(Until("@paused", 60.0)) << output;
    Click(kResume);
    drive(8);
    ASSERT_TRUE(Until("@drove", 60.0)) << output;
    ASSERT_TRUE(Until("@finish", 900.0)) << output;
    ASSERT_TRUE(Until("@menu-again", 120.0)) << output;

    // The bus moved on the keys alone.
    std::vector<std::string> at;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Bus0 position = ", 0) == 0) at.push_back(line.substr(16));
    ASSERT_GE(at.size(), 2u) << output;
    auto read = [](const std::string& s) {
        std::istringstream in(s);
        float x, y, z;
        in >> x >> y >> z;
        return eng::Vec3(x, y, z);
    };
    EXPECT_GT(glm::length(read(at[1]) - read(at[0])), 30.0f) << output;

    // The menu: the garage's buy button; the HUD: the selected gear D in blue; the pause panel:
    // its green "resume"; the finish dialog: its dark panel with the green "yes" button.
    const eng::Image menu = Shot("menu"), hud = Shot("hud"), pause = Shot("pause"),
                     finish = Shot("finish");
    ASSERT_EQ(menu.width, 1280);
    ASSERT_EQ(menu.height, 720);
    ExpectGreenButton(menu, kBuy);
    const Rect d = rects[kGearD];
    const Rgb gear = Patch(hud, d.left + d.width / 2 - 20.0f, d.top + d.height / 2);
    EXPECT_GT(gear.b, 150.0f) << "the selected gear is blue";
    EXPECT_LT(gear.r, 60.0f);
    ExpectGreenButton(pause, kResume);
    ExpectGreenButton(finish, kYes);
    const Rect y = rects[kYes];
    const Rgb panel = Patch(finish, y.left + y.width / 2, y.top - 60.0f);
    EXPECT_LT(panel.r + panel.g + panel.b, 200.0f) << "the dialog's dark panel";
}

}  // namespace

// The automation console against the sample scene on a headless runtime, and the executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Console.h"
#include "app/SampleScene.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/TempDir.h"

namespace {

class SampleHost : public trayek::ConsoleHost {
  public:
    SampleHost()
        : rt([] {
              eng::RuntimeOptions o;
              o.persistentStore = false;
              return o;
          }()) {
        eng::Log::SetTerminalEnabled(false);
        rt.Start();
        trayek::RegisterSampleTypes();
        auto* scenes = rt.engine().GetSystem<eng::SceneManager>();
        scenes->RegisterBuilder(trayek::kSampleSceneName, trayek::BuildSampleScene);
        scenes->LoadNow(trayek::kSampleSceneName);
    }
    ~SampleHost() override { eng::Log::SetTerminalEnabled(true); }
    eng::Engine& engine() override { return rt.engine(); }
    void StepFrames(int n) override { rt.RunFrames(n); }
    bool Screenshot(const std::string&) override { return false; }
    eng::Runtime rt;
};

int RunScript(const std::string& script, std::string& output) {
    SampleHost host;
    std::ostringstream out;
    trayek::Console console(host, out);
    std::istringstream in(script);
    int rc = console.Run(in, "test.txt");
    output = out.str();
    return rc;
}

TEST(Console, DrivesTheSampleSceneThroughButtonsFieldsSettingsAndWaits) {
    std::string out;
    int rc = RunScript(R"(
        frames 5
        press Canvas/ButtonSpin
        expect field Box SampleSpinner.spinning == false
        expect log "sample: stopped"
        call Box SampleSpinner.Toggle
        wait field Box SampleSpinner.turns >= 1 timeout 10
        setkey string Setir "Tilt"
        expect key Setir == "Tilt"
        activate Canvas/ButtonSpin false
        expect active Canvas/ButtonSpin false
        position Box
        getkey Setir
    )",
                       out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("Box position = 0 0.5 0"), std::string::npos) << out;
    EXPECT_NE(out.find("Setir = \"Tilt\""), std::string::npos) << out;
}

TEST(Console, FailuresStopTheScriptWithOneLineNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (Case c :
         {Case{"frames 1\nexpect active Canvas/Nope\n",
               "test.txt:2: expectation failed: no object"},
          Case{"jump around\n", "test.txt:1: unknown or malformed command"},
          Case{"frames x\n", "test.txt:1: bad number"},
          Case{"seconds 1e30\n", "test.txt:1: expected a number of seconds from 0 to"},
          Case{"seconds nan\n", "test.txt:1: expected a number of seconds from 0 to"},
          Case{"seconds -2\n", "test.txt:1: expected a number of seconds from 0 to"},
          Case{"wait field Box SampleSpinner.turns > 1000 timeout nan\n",
               "test.txt:1: expected a timeout of 0 seconds or more, got \"nan\""},
          Case{"wait field Box SampleSpinner.turns > 1000 timeout 0.5\n", "test.txt:1: timed out"},
          Case{"press Box\n", "has no Button"},
          Case{"expect field Box SampleSpinner.nothing == 1\n", "has no field nothing"}}) {
        std::string out;
        EXPECT_EQ(RunScript(c.script, out), 1) << c.script;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

TEST(Executable, RunsTheSampleHeadlessAndExitsZeroAndAFailingScriptExitsNonZero) {
    std::string exe = TRAYEK_EXECUTABLE;
    const eng::testing::TempDir folder("exe-test");
    ASSERT_FALSE(folder.empty());
    std::string data = (folder / "data").string();
    std::string base = exe + " --headless --scene Sample --data-dir " + data;
    EXPECT_EQ(std::system((base + " --frames 600 2>/dev/null").c_str()), 0);
    EXPECT_NE(
        std::system(
            ("echo 'expect active NoSuchThing' | " + base + " --script - >/dev/null 2>&1").c_str()),
        0);
    EXPECT_NE(std::system((exe + " --frames -3 >/dev/null 2>&1").c_str()), 0);
}

}  // namespace

namespace {

TEST(DesktopControls, KeysDriveTheBusAndWorkTheHudSwitchesInTheBuiltDrivingScene) {
    std::string exe = TRAYEK_EXECUTABLE;
    const eng::testing::TempDir folder("keys-test");
    ASSERT_FALSE(folder.empty());
    std::string data = (folder / "data").string();
    std::string script = (folder / "keys.txt").string();
    {
        std::ofstream f(script);
        f << "press CanvasHUD/PanelSembunyi/PanelKontrol/PanelTransmisi/TombolD\n"
             "expect near Bus0 1498.1 0 0 1\n"
             "key w down\nseconds 5\nkey w up\n"
             "expect near Bus0 1498.1 0 24 8\n"
             "expect field GameManager GameManager.isShowing == false\n"
             "key l tap\n"
             "expect field GameManager GameManager.isShowing == true\n"
             "key l tap\n"
             "expect field GameManager GameManager.isShowing == false\n";
    }
    std::string cmd = exe + " --headless --scene Play --data-dir " + data + " --script " + script +
                      " > " + script + ".out 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream out(script + ".out");
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << text;
}

}  // namespace

// The automation console against the sample scene on a headless runtime, and the executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Console.h"
#include "app/SampleScene.h"
#include "app/StatsOverlay.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "tests/common/TempDir.h"

namespace {

// Drives the automation console with short scripts against the sample scene in a headless runtime,
// then starts the built executable through the shell. SampleHost is what the console acts on: it
// loads the scene once, runs the frames a script asks for and keeps their number in stepped.
// RunScript feeds the script text to a new console and hands back its exit code and output, which
// the console tests compare with the expected ones. The executable tests pass their scripts by
// pipe or file and judge the run by its exit status.
class SampleHost : public trayek::ConsoleHost {
  public:
    // The options are built by a lambda called on the spot, because the runtime takes them in its
    // constructor. A default frame lasts 1/60 s, so 60 frames make one second of game time.
    explicit SampleHost(float frameTime = 1.0f / 60.0f)
        : rt([frameTime] {
              eng::RuntimeOptions o;
              o.persistentStore = false;
              o.headlessFrameTime = frameTime;
              return o;
          }()) {
        // This switch is static, not part of the host, so the destructor has to turn the terminal
        // log on again for the tests that follow.
        eng::Log::SetTerminalEnabled(false);
        rt.Start();
        trayek::RegisterSampleTypes();
        auto* scenes = rt.engine().GetSystem<eng::SceneManager>();
        // The builder has to be registered under the scene's name before LoadNow asks for that
        // name, and the sample types before the builder creates objects from them.
        scenes->RegisterBuilder(trayek::kSampleSceneName, trayek::BuildSampleScene);
        scenes->LoadNow(trayek::kSampleSceneName);
    }
    ~SampleHost() override { eng::Log::SetTerminalEnabled(true); }
    eng::Engine& engine() override { return rt.engine(); }
    void StepFrames(int n) override {
        rt.RunFrames(n);
        // Counts the frames asked for, whether by the console or by a test directly. A count of 0
        // after a script shows that none of its lines ran a frame.
        stepped += n;
    }
    bool Screenshot(const std::string&) override { return false; }
    std::string StatsReport() override { return rt.frameStats().Report(); }
    eng::Runtime rt;
    long long stepped = 0;
};

// Takes the host from the caller, who can set it up first (a time scale, say) and look at it
// afterwards. The output is replaced, not appended to, and "test.txt" is the name that error lines
// carry in front of the line number.
int RunScript(SampleHost& host, const std::string& script, std::string& output) {
    std::ostringstream out;
    trayek::Console console(host, out);
    std::istringstream in(script);
    int rc = console.Run(in, "test.txt");
    output = out.str();
    return rc;
}

// Builds a fresh scene for the one script, so nothing an earlier script switched off or turned is
// left over.
int RunScript(const std::string& script, std::string& output) {
    SampleHost host;
    return RunScript(host, script, output);
}

// Counts newline characters, so a last line without one is not counted.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The box starts out spinning, so the button press stops it and Toggle sets it going again. At 90
// degrees a second a full turn takes about 4 seconds, well inside the timeout of 10. The raw
// string also makes the console cope with a blank first line and indented commands.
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

TEST(Console, RectGivesAButtonsPlaceInTheWindowFromTheTopLeft) {
    std::string out;
    // The sample's button sits 20 pixels in from the bottom right corner, 200 by 60.
    EXPECT_EQ(RunScript("frames 2\nrect Canvas/ButtonSpin\n", out), 0) << out;
    // The numbers are x, y, width and height. From the right, 1060 + 200 + 20 = 1280, and from the
    // top, 640 + 60 + 20 = 720, so the expected values hold for a 1280 by 720 window and change
    // with its size.
    EXPECT_NE(out.find("Canvas/ButtonSpin rect = 1060 640 200 60"), std::string::npos) << out;
    EXPECT_NE(RunScript("frames 1\nrect Box\n", out), 0);
    EXPECT_NE(out.find("is not a UI object"), std::string::npos) << out;
}

TEST(Console, FailuresStopTheScriptWithOneLineNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The first case fails on its second line, which shows that lines count from 1 and that a
    // successful "frames" prints nothing, since one line of output is all that is allowed. In the
    // plain timeout case, half a second at 90 degrees a second is 45 degrees, nowhere near 1000
    // turns.
    for (Case c :
         {Case{"frames 1\nexpect active Canvas/Nope\n",
               "test.txt:2: expectation failed: no object"},
          Case{"jump around\n", "test.txt:1: unknown or malformed command"},
          Case{"frames x\n", "test.txt:1: bad number"},
          Case{"seconds 1e30\n",
               "test.txt:1: bad number in \"seconds 1e30\": \"1e30\" is out of range"},
          Case{"seconds nan\n",
               "test.txt:1: bad number in \"seconds nan\": \"nan\" is not a finite"},
          Case{"seconds -2\n", "test.txt:1: bad number in \"seconds -2\": \"-2\" is out of range"},
          Case{"wait field Box SampleSpinner.turns > 1000 timeout nan\n",
               "test.txt:1: bad number in \"wait field Box SampleSpinner.turns > 1000 timeout "
               "nan\": "},
          Case{"wait field Box SampleSpinner.turns > 1000 timeout 0.5\n", "test.txt:1: timed out"},
          Case{"press Box\n", "has no Button"},
          Case{"expect field Box SampleSpinner.nothing == 1\n", "has no field nothing"}}) {
        std::string out;
        EXPECT_EQ(RunScript(c.script, out), 1) << c.script;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

TEST(Console, HelpListsEveryCommandOfTheTableWithItsArguments) {
    std::string out;
    ASSERT_EQ(RunScript("help\n", out), 0) << out;
    EXPECT_EQ(out, trayek::Console::HelpText() + "\n");
    std::vector<std::string> names;
    for (const trayek::Console::Command& c : trayek::Console::Commands()) {
        // Name and synopsis together identify a form, so one command name may appear several times
        // with different arguments.
        names.push_back(std::string(c.name) + " " + c.synopsis);
        // The leading newline and two spaces tie the match to the start of a help entry, so a name
        // mentioned inside another entry's text does not count.
        EXPECT_NE(out.find("\n  " + std::string(c.name) + " " + c.synopsis), std::string::npos)
            << c.name;
        EXPECT_NE(std::string(c.help), "") << c.name;
    }
    for (const char* name :
         {"help",   "frames",  "seconds", "press",  "call",       "activate", "key",
          "setkey", "delkeys", "getkey",  "active", "position",   "rotation", "field",
          "count",  "print",   "expect",  "wait",   "screenshot", "quit"})
        EXPECT_NE(std::find_if(names.begin(), names.end(),
                               [&](const std::string& n) {
                                   // The added space makes the whole first word match: "key" is
                                   // not satisfied by a longer name that merely begins with it. A
                                   // command without arguments still matches, because the space
                                   // was added to its name above as well.
                                   return n.rfind(std::string(name) + " ", 0) == 0;
                               }),
                  names.end())
            << name;
    // adjacent_find compares neighbours only, so the forms must be sorted before a duplicate can
    // be found.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a form twice";
}

// 60 frames of 1/60 s turn the box by 90 degrees, which is a quarter turn, so turns still reads 0.
// SampleSpinner is counted once before the box is switched off and once after.
TEST(Console, ReadsRotationsCountsAndNumericFieldsAndReadouts) {
    std::string out;
    int rc = RunScript(R"(
        frames 60
        rotation Box
        count SampleSpinner
        count Button
        field Box SampleSpinner turns
        field Box SampleSpinner spinning
        field Box SampleSpinner angle
        field Box SampleSpinner.angle
        expect field Box SampleSpinner.angle > 80
        activate Box false
        count SampleSpinner
    )",
                       out);
    ASSERT_EQ(rc, 0) << out;
    float x = -1, y = -1, z = -1;
    const size_t at = out.find("Box rotation = ");
    ASSERT_NE(at, std::string::npos) << out;
    // "Box rotation = " is 15 characters long, so reading starts at the first number.
    std::istringstream(out.substr(at + 15)) >> x >> y >> z;
    EXPECT_NEAR(y, 90.0f, 0.01f) << out;  // a second at 90 degrees a second
    // Zero may be printed as an angle just below 360. Adding 180 before the remainder brings both
    // forms together: 0 gives 180, and 359.999 gives 539.999, then 179.999, which is within the
    // tolerance.
    EXPECT_NEAR(std::fmod(x + 180.0f, 360.0f), 180.0f, 0.01f) << out;
    EXPECT_NEAR(std::fmod(z + 180.0f, 360.0f), 180.0f, 0.01f) << out;
    EXPECT_NE(out.find("SampleSpinner count = 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Button count = 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Box SampleSpinner.turns = 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Box SampleSpinner.spinning = 1\n"), std::string::npos) << out;
    // The match ends at the decimal point, so rounding gathered over 60 steps may show in the
    // digits after it.
    EXPECT_NE(out.find("Box SampleSpinner.angle = 90."), std::string::npos) << out;
    // An inactive object's components are left out of the count, so the same command that printed
    // 1 now prints 0.
    EXPECT_NE(out.find("SampleSpinner count = 0\n"), std::string::npos) << "switched off" << out;
}

TEST(Console, BadReadsAndMalformedLinesAreOneLineEach) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The cases keep apart failures that are easily merged: "label" is a field but not a number,
    // while "nothing" is no field at all. A known command with the wrong arguments gets its usage
    // line.
    for (Case c : {Case{"count NoSuchType\n", "no component type \"NoSuchType\""},
                   Case{"field Box SampleSpinner label\n", "SampleSpinner.label is not a number"},
                   Case{"field Box SampleSpinner nothing\n", "has no field nothing"},
                   Case{"field Box Button text\n", "\"Box\" has no component Button"},
                   Case{"rotation Nope\n", "no object \"Nope\""},
                   Case{"frames\n", "malformed command \"frames\" (usage: frames N)"},
                   Case{"quit now\n", "(usage: quit)"},
                   Case{"expect field Box SampleSpinner.turns ~ 1\n", "unknown comparison"},
                   Case{"wait nothing much\n", "unknown or incomplete condition"}}) {
        std::string out;
        EXPECT_EQ(RunScript(c.script, out), 1) << c.script;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(Lines(out), 1) << out;
    }
}

TEST(Console, NumbersThatAreNotFiniteOrOutOfRangeAreRefusedBeforeAnyFrameRuns) {
    struct Case {
        const char* line;
        const char* why;
    };
    // 99999999999 is beyond the int maximum of 2147483647, and 1e39 is beyond the float maximum of
    // about 3.4e38. Both are finite, so they need a range check of their own besides the one for
    // nan and inf.
    for (Case c : {Case{"frames nan", "is not a finite number"},
                   Case{"frames 1e10", "is out of range"},
                   Case{"frames 2.5", "is not a whole number"},
                   Case{"frames x", "is not a number"},
                   Case{"frames -1", "is out of range"},
                   Case{"seconds nan", "is not a finite number"},
                   Case{"seconds inf", "is not a finite number"},
                   Case{"seconds 1e10", "is out of range"},
                   Case{"seconds -2", "is out of range"},
                   Case{"seconds 5s", "is not a number"},
                   Case{"wait exists Nope timeout nan", "is not a finite number"},
                   Case{"wait exists Nope timeout -1", "is out of range"},
                   Case{"expect near Box nan 0 0 1", "is not a finite number"},
                   Case{"wait near Box 0 0 0 -1", "is out of range"},
                   Case{"call Box SampleSpinner.Toggle inf", "is not a finite number"},
                   Case{"call Box SampleSpinner.Toggle 99999999999", "out of range for an int"},
                   Case{"call Box SampleSpinner.Toggle 1e39", "out of range for a float"},
                   Case{"setkey int K 99999999999", "is out of range"},
                   Case{"setkey float K nan", "is not a finite number"},
                   Case{"setkey float K 1e39", "is out of range"},
                   Case{"key 1e20 tap", "is out of range"}}) {
        // The host is made here rather than inside RunScript, so that its frame count can still be
        // read after the script has failed.
        SampleHost host;
        std::string out;
        EXPECT_EQ(RunScript(host, std::string(c.line) + "\n", out), 1) << c.line;
        EXPECT_NE(out.find("test.txt:1: bad number in \"" + std::string(c.line) + "\": "),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(c.why), std::string::npos) << out;
        EXPECT_EQ(Lines(out), 1) << out;
        // A bad timeout has to be caught before the wait begins; otherwise "wait" would step
        // frames first and this would not be 0.
        EXPECT_EQ(host.stepped, 0) << c.line;
    }
}

TEST(Console, SecondsAreGameTimeWhateverTheFramesLast) {
    struct Case {
        float frameTime;
        float timeScale;
        const char* seconds;
        long long frames;
    };
    // The frame count is the seconds divided by frame time times scale, with a part frame rounded
    // up. At 1/30 s and scale 0.5 a frame gives 1/60 s, so 1 second takes 60 frames; 0.01 s still
    // takes one frame of 0.05 s. At scale 0 game time stands still, so 1 / 0.05 = 20 frames are
    // counted in real time.
    for (Case c :
         {Case{1.0f / 60.0f, 1.0f, "2", 120}, Case{0.05f, 1.0f, "1", 20}, Case{0.1f, 1.0f, "6", 60},
          Case{1.0f / 30.0f, 0.5f, "1", 60}, Case{0.05f, 1.0f, "0", 0},
          Case{0.05f, 1.0f, "0.01", 1}, Case{0.05f, 0.0f, "1", 20}}) {  // paused: real time counts
        SampleHost host(c.frameTime);
        host.engine().time().timeScale = c.timeScale;
        std::string out;
        ASSERT_EQ(RunScript(host, std::string("seconds ") + c.seconds + "\n", out), 0) << out;
        EXPECT_EQ(host.stepped, c.frames) << c.frameTime << " s frames, scale " << c.timeScale;
    }
    // The spinner turns by game time: a second at 90 degrees a second, with 20 frames of 0.05 s.
    SampleHost host(0.05f);
    std::string out;
    ASSERT_EQ(RunScript(host, "seconds 1\nexpect field Box SampleSpinner.angle == 90\n", out), 0)
        << out;
}

TEST(Console, AHugeLineIsRefusedWithOneLineAndALongOneStillRuns) {
    std::string out;
    // "print " takes 6 bytes, so this line is exactly kMaxLineLength long and has to be accepted;
    // the script then goes on to its next line.
    const std::string longest =
        "print " + std::string(trayek::Console::kMaxLineLength - 6, 'x');  // exactly the limit
    EXPECT_EQ(RunScript(longest + "\nprint done\n", out), 0) << out.substr(0, 200);
    EXPECT_NE(out.find("\ndone\n"), std::string::npos);
    // The first script has a line of over a million bytes in the middle, and the print after it
    // must not run. The second is 6 bytes over the limit and has no newline at its end, so the
    // limit has to hold for an unfinished last line too.
    for (const std::string& script :
         {"frames 1\nprint " + std::string(1 << 20, 'y') + "\nprint never\n",
          "print " + std::string(trayek::Console::kMaxLineLength, 'z')}) {
        EXPECT_EQ(RunScript(script, out), 1);
        EXPECT_EQ(out.find("never"), std::string::npos);
        EXPECT_NE(out.find("the line is longer than 4096 bytes"), std::string::npos) << out;
        // One line of output means that the frame before it printed nothing and the error is not
        // followed by anything else.
        EXPECT_EQ(Lines(out), 1) << out.substr(0, 200);
    }
}

TEST(Console, StatsReportTheFramesSoFarWithTheirDraws) {
    SampleHost host;
    std::string out;
    ASSERT_EQ(RunScript(host, "frames 10\nstats\n", out), 0) << out;
    // The count is exactly 10, so loading the scene in the host's constructor must not add a frame
    // to the statistics.
    EXPECT_NE(out.find("frame statistics: 10 frames"), std::string::npos) << out;
    EXPECT_NE(out.find("99th percentile"), std::string::npos) << out;
    EXPECT_NE(out.find("render cameras"), std::string::npos) << out;
    // The sample's ground, box, sky and button: the null backend counts what it would draw.
    EXPECT_GT(host.rt.frameStats().meanDrawCalls(), 3.0);
    EXPECT_GT(host.rt.frameStats().meanTriangles(), 12.0);
}

TEST(StatsOverlay, F3ShowsAndHidesTheStatisticsOverTheGame) {
    SampleHost host;
    trayek::StatsOverlay::Register();
    trayek::StatsOverlay* overlay =
        trayek::StatsOverlay::Install(host.engine(), host.rt.frameStats());
    host.StepFrames(3);
    EXPECT_FALSE(overlay->showing());
    // The release needs a frame of its own, so that the next tap is seen as a new press. It must
    // not toggle the overlay itself, or showing() would be false again after the first tap.
    auto tapF3 = [&] {
        host.engine().input().SetKey(eng::key::F3, true);
        host.StepFrames(1);
        host.engine().input().SetKey(eng::key::F3, false);
        host.StepFrames(1);
    };
    tapF3();
    ASSERT_TRUE(overlay->showing());
    EXPECT_NE(overlay->text()->text.find("frames  median"), std::string::npos)
        << overlay->text()->text;
    // The flag and the text component are checked separately, since the overlay could report
    // itself shown while its text stays inactive.
    EXPECT_TRUE(overlay->text()->isActiveAndEnabled());
    tapF3();
    EXPECT_FALSE(overlay->showing());
    EXPECT_FALSE(overlay->text()->isActiveAndEnabled());
}

TEST(Executable, RunsTheSampleHeadlessAndExitsZeroAndAFailingScriptExitsNonZero) {
    std::string exe = TRAYEK_EXECUTABLE;
    const eng::testing::TempDir folder("exe-test");
    ASSERT_FALSE(folder.empty());
    std::string data = (folder / "data").string();
    // Each run gets a data folder inside the temporary one, so it neither reads nor changes data
    // kept elsewhere.
    std::string base = exe + " --headless --scene Sample --data-dir " + data;
    EXPECT_EQ(std::system((base + " --frames 600 2>/dev/null").c_str()), 0);
    // "--script -" reads the script from standard input. The shell gives a pipeline the status of
    // its last command, so the value checked is the game's and not that of echo.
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
        // The inner block closes the stream, which writes the whole script to disk before the game
        // is started to read it.
        std::ofstream f(script);
        // The last number of "expect near" is the allowed distance. The bus starts within 1 of z =
        // 0, and after five seconds on W it must be within 8 of z = 24, so it has moved forward to
        // somewhere between 16 and 32. Each tap of L must flip isShowing, so two taps bring it
        // back to false.
        f << "press CanvasHUD/PanelSembunyi/PanelKontrol/PanelTransmisi/TombolD\n"
             "expect near Bus0 1498.1 0 0 1\n"
             "key w down\nseconds 5\n"
             "expect field Bus0 VehiclePhysics.speed > 2\n"
             "expect field Bus0 VehiclePhysics.gear >= 1\n"
             "key w up\n"
             "expect near Bus0 1498.1 0 24 8\n"
             "expect field GameManager GameManager.isShowing == false\n"
             "key l tap\n"
             "expect field GameManager GameManager.isShowing == true\n"
             "key l tap\n"
             "expect field GameManager GameManager.isShowing == false\n";
    }
    // Both output streams go to a file beside the script, because std::system returns only a
    // status; the text is read back to explain a failure.
    std::string cmd = exe + " --headless --scene Play --data-dir " + data + " --script " + script +
                      " > " + script + ".out 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream out(script + ".out");
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << text;
}

}  // namespace

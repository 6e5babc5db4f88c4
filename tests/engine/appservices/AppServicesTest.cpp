// Application services: which addresses open and how, identity settings, memory size,
// permission answers delivered from the frame, and focus listeners.
#include "engine/appservices/AppServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

class AppServicesTest : public ::testing::Test {
  protected:
    // The launcher is replaced, so no process starts. It keeps each argument list for inspection,
    // and its true return tells the service that the launch worked.
    void SetUp() override {
        Log::SetTerminalEnabled(false);
        services.SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override { Log::SetTerminalEnabled(true); }

    AppServices services;
    std::vector<std::vector<std::string>> launched;
    ScopedLogCapture log;
};

TEST_F(AppServicesTest, OpensOnlyWebAndStoreAddressesAsOneArgument) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The accepted rows show that the scheme may be in any letter case and that shell characters
    // such as $( and ; are allowed, since the address travels as one argument. The refused rows
    // cover a missing host, other schemes, any whitespace or line break, and an overlong address.
    const Case cases[] = {
        {"https://example.com/trayek", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/Path?q=1#top", true},
        {"market://details?id=com.trayek.game", true},
        {"https://example.com/a?b=1&c=$(id);d=`id`|e>f", true},
        {"https://", false},
        {"https:///no-host", false},
        {"market://", false},
        {"", false},
        {"example.com", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"httpsx://example.com", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n--help", false},
        {"https://example.com\t", false},
        {"https://example.com/" + std::string(9000, 'a'), false},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters because one case is over 9000 long and would swamp the failure
        // output.
        SCOPED_TRACE(c.url.substr(0, 60));
        // Both records are emptied for every case, so the counts below belong to this address
        // alone.
        launched.clear();
        log.sink().Clear();
        EXPECT_EQ(services.OpenUrl(c.url), c.opens);
        // The predicate must agree with OpenUrl and must not log: the checks below still expect a
        // single entry for a refused address after both calls.
        EXPECT_EQ(AppServices::IsOpenableUrl(c.url), c.opens);
        if (c.opens) {
            ASSERT_EQ(launched.size(), 1u);
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_EQ(log.sink().entries().size(), 0u);
        } else {
            EXPECT_TRUE(launched.empty());
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
            EXPECT_EQ(log.sink().entries().size(), 1u);
        }
    }
}

TEST_F(AppServicesTest, HeadlessOnlyLogsTheAddress) {
    // Headless mode skips the launcher but not the address check. An accepted address still
    // returns true and leaves an Info line; a refused one returns false with a Warning as usual.
    services.SetHeadless(true);
    EXPECT_TRUE(services.OpenUrl("https://example.com/channel"));
    EXPECT_FALSE(services.OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains("https://example.com/channel"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AppServicesTest, IdentityHasDefaultsAndRefusesMalformedValues) {
    EXPECT_EQ(services.applicationIdentifier(), "com.trayek.game");
    EXPECT_EQ(services.productName(), "Trayek");
    // A value other than the default is set first, so the loop can tell a kept identifier from one
    // reset to the default.
    EXPECT_TRUE(services.SetApplicationIdentifier("id.trayek.bus_2"));
    EXPECT_EQ(services.applicationIdentifier(), "id.trayek.bus_2");
    // Between them these show the rules: at least two parts separated by dots, no empty part, no
    // part starting with a digit, and no space or slash. Digits and underscores inside a part are
    // fine, as "bus_2" shows.
    for (const char* bad : {"", "trayek", "com..trayek", ".com.trayek", "com.trayek.",
                            "com.2trayek", "com.tra yek", "com.trayek/x"}) {
        SCOPED_TRACE(bad);
        log.sink().Clear();
        EXPECT_FALSE(services.SetApplicationIdentifier(bad));
        EXPECT_EQ(services.applicationIdentifier(), "id.trayek.bus_2");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    EXPECT_TRUE(services.SetProductName("Trayek Bus"));
    EXPECT_FALSE(services.SetProductName(""));
    EXPECT_FALSE(services.SetProductName("Two\nLines"));
    EXPECT_EQ(services.productName(), "Trayek Bus");
}

TEST(AppServicesMemory, IsThePhysicalMemoryInMegabytes) {
    const int mb = AppServices::SystemMemorySize();
    EXPECT_GT(mb, 0);
    // On Linux the first line of this file is the total memory in kB, so one label and one number
    // are enough. Dividing by 1024 gives megabytes; the tolerance of 1 leaves room for rounding.
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long long kb = 0;
    meminfo >> label >> kb;
    ASSERT_EQ(label, "MemTotal:");
    EXPECT_NEAR(mb, kb / 1024, 1);
}

TEST_F(AppServicesTest, PermissionAnswersArriveFromTheNextPoll) {
    const std::string notifications = "android.permission.POST_NOTIFICATIONS";
    EXPECT_TRUE(services.HasPermission(notifications));  // the desktop grants by default

    std::vector<std::pair<std::string, PermissionResult>> answers;
    auto record = [&](const std::string& name, PermissionResult r) {
        answers.emplace_back(name, r);
    };
    // Even a permission that is already granted is not answered inside the request. The callback
    // runs from Poll, so callers can rely on it never running before RequestPermission returns.
    services.RequestPermission(notifications, record);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(services.pendingPermissionRequests(), 1);
    services.Poll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(notifications, PermissionResult::Granted));
    services.Poll();
    EXPECT_EQ(answers.size(), 1u);  // delivered once

    // The answer set for one name wins over the default, even though the default is set
    // afterwards: notifications give Denied, while CAMERA, which has no answer of its own, gives
    // the default.
    services.SetPermissionAnswer(notifications, PermissionResult::Denied);
    services.SetDefaultPermissionAnswer(PermissionResult::DeniedAndDontAskAgain);
    EXPECT_FALSE(services.HasPermission(notifications));
    EXPECT_FALSE(services.HasPermission("android.permission.CAMERA"));
    services.RequestPermission(notifications, record);
    services.RequestPermission("android.permission.CAMERA", record);
    services.RequestPermission("android.permission.VIBRATE", nullptr);  // no callback: no crash
    // Three requests are waiting but one has no callback, so the total rises from one to three.
    // The answers come in the order of the requests.
    services.Poll();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[1], std::make_pair(notifications, PermissionResult::Denied));
    EXPECT_EQ(answers[2], std::make_pair(std::string("android.permission.CAMERA"),
                                         PermissionResult::DeniedAndDontAskAgain));

    services.SetPermissionAnswer(notifications, PermissionResult::Granted);
    EXPECT_TRUE(services.HasPermission(notifications));
}

TEST_F(AppServicesTest, ARequestMadeInsideACallbackWaitsForTheFollowingPoll) {
    int calls = 0;
    // Poll must serve only the requests that were waiting when it began. If it also took the one
    // added by this callback, calls would already be 2 after the first Poll.
    services.RequestPermission("p", [&](const std::string&, PermissionResult) {
        ++calls;
        services.RequestPermission("p", [&](const std::string&, PermissionResult) { ++calls; });
    });
    services.Poll();
    EXPECT_EQ(calls, 1);
    services.Poll();
    EXPECT_EQ(calls, 2);
}

TEST_F(AppServicesTest, TheEngineFrameDeliversPermissionAnswers) {
    Engine engine;
    // The engine takes ownership of the system and hands back a plain pointer, which is valid only
    // as long as the engine holds it. The test never calls Poll itself, so the answer must come
    // from the frame.
    auto* added = engine.AddSystem(std::make_unique<AppServices>());
    EXPECT_EQ(engine.GetSystem<AppServices>(), added);
    bool answered = false;
    added->RequestPermission("p", [&](const std::string&, PermissionResult) { answered = true; });
    EXPECT_FALSE(answered);
    engine.RunFrames(1);
    EXPECT_TRUE(answered);
}

TEST_F(AppServicesTest, FocusListenersHearEachChange) {
    std::vector<std::string> heard;
    // The returned id is the only handle for removing this listener later. Focus starts as true,
    // so the first SetFocus(true) below is no change and calls nobody.
    const int a = services.AddFocusListener([&](bool f) { heard.push_back(f ? "a+" : "a-"); });
    services.AddFocusListener([&](bool f) { heard.push_back(f ? "b+" : "b-"); });
    EXPECT_TRUE(services.focused());
    services.SetFocus(true);  // no change, no call
    services.SetFocus(false);
    services.SetFocus(false);
    EXPECT_FALSE(services.focused());
    services.SetFocus(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a-", "b-", "a+", "b+"}));
    services.RemoveFocusListener(a);
    services.SetFocus(false);
    // With the first listener removed, this change adds only "b-", bringing the four earlier
    // entries to five.
    EXPECT_EQ(heard.back(), "b-");
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(AppServicesTest, ListenersMayRemoveListenersWhileBeingCalled) {
    std::vector<std::string> heard;
    int second = 0;
    // The ids are captured by reference because neither is known yet: `first` is assigned when
    // this call returns, `second` further down. Both are set before SetFocus first runs the
    // listener. In the first round it removes itself and `second`, which must then be skipped
    // while "third" is still reached; the second round finds only "third".
    int first = services.AddFocusListener([&](bool) {
        heard.push_back("first");
        services.RemoveFocusListener(first);   // itself
        services.RemoveFocusListener(second);  // one not yet called this round
    });
    second = services.AddFocusListener([&](bool) { heard.push_back("second"); });
    services.AddFocusListener([&](bool) { heard.push_back("third"); });
    services.SetFocus(false);
    services.SetFocus(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third", "third"}));
}

// The real launch path, with a stand-in opener on PATH that records what it was given.
class AppServicesLaunch : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/trayek-opener-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* path = std::getenv("PATH");
        // An optional keeps an unset PATH apart from an empty one, so TearDown can restore either
        // exactly.
        savedPath = path ? std::optional<std::string>(path) : std::nullopt;
        // The temporary folder comes first so that its xdg-open is found before an installed one.
        // The system folders stay on the path because the script calls mv.
        setenv("PATH", (dir.string() + ":/usr/bin:/bin").c_str(), 1);
        Log::SetTerminalEnabled(false);
    }
    void TearDown() override {
        if (savedPath)
            setenv("PATH", savedPath->c_str(), 1);
        else
            unsetenv("PATH");
        Log::SetTerminalEnabled(true);
        std::filesystem::remove_all(dir);
    }
    void InstallOpener(int exitStatus) {
        const auto script = dir / "xdg-open";
        // The script records its argument count and first argument, then exits with the given
        // status. It writes to a temporary name and renames it, so "args" is never seen half
        // written. The stream is a temporary and closes at the end of this statement, before the
        // file is made executable or run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \""
                              << (dir / "args").string() << ".tmp\"\nmv \""
                              << (dir / "args").string() << ".tmp\" \"" << (dir / "args").string()
                              << "\"\nexit " << exitStatus << "\n";
        chmod(script.c_str(), 0755);
    }
    // Polls until every launched opener has finished (or gives up after a generous while).
    void WaitForOpeners(AppServices& services) {
        // Poll is what notices finished openers, so waiting on the count without calling it would
        // not end early. A thousand rounds of 5 ms limit the wait to roughly five seconds, and the
        // assertion then reports an opener that is still running.
        for (int i = 0; i < 1000 && services.runningLaunches() > 0; ++i) {
            services.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(services.runningLaunches(), 0);
    }
    // Gives an empty string when the opener never wrote its file, so comparing with the expected
    // text fails cleanly.
    std::string Recorded() const {
        std::ifstream in(dir / "args");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir;
    std::optional<std::string> savedPath;
    ScopedLogCapture log;
};

TEST_F(AppServicesLaunch, StartsTheOpenerWithTheAddressAsOneUnexpandedArgument) {
    InstallOpener(0);
    AppServices services;
    const std::string url = "https://example.com/a?b=1&c=$(id);d=`id`|e>f";
    ASSERT_TRUE(services.OpenUrl(url));
    WaitForOpeners(services);
    // The leading "1" is the argument count: the address was not split. The rest must match
    // character for character, which shows that no shell expanded $(id) or the backticks.
    EXPECT_EQ(Recorded(), "1\n" + url + "\n");
    EXPECT_EQ(log.sink().entries().size(), 0u);
}

TEST_F(AppServicesLaunch, AFailingOpenerIsReportedOnce) {
    InstallOpener(3);
    AppServices services;
    // Starting the opener succeeds, so the call returns true; the exit status is known only later,
    // through Poll. The extra Poll after the wait checks that the failure is not reported again.
    ASSERT_TRUE(services.OpenUrl("https://example.com"));
    WaitForOpeners(services);
    services.Poll();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("status 3"));
}

TEST_F(AppServicesLaunch, AMissingOpenerIsReportedAndNothingRuns) {
    // The folder is empty and is now the whole path, so no opener can be found. Unlike a failing
    // exit status, this is known at once: OpenUrl itself returns false and no launch is left
    // running.
    setenv("PATH", dir.c_str(), 1);  // holds no opener
    AppServices services;
    EXPECT_FALSE(services.OpenUrl("https://example.com"));
    EXPECT_EQ(services.runningLaunches(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("cannot start xdg-open"));
}

}  // namespace

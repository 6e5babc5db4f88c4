// Push messages: the permission asked at wake (or not, when already granted), the dependency
// check, a message dropped into the inbox arriving as an event on the main thread, and the
// registration token arriving without ever reaching the log or a file.
#include "game/ads/PushNotification.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/appservices/AppServices.h"
#include "services/push/PushMessaging.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek {
namespace {

namespace fs = std::filesystem;

// Fixture for the push tests. Headless app services join the engine before any PushNotification
// exists, so a test can set the permission answer first. World, log and data folder come from the
// headless base.
class PushNotificationTest : public eng::testing::HeadlessWorldTest {
  protected:
    PushNotificationTest() {
        app = world.engine().AddSystem(std::make_unique<eng::AppServices>());
        app->SetHeadless(true);
    }
    // Tests that look at the request before it is answered create the component themselves, since
    // three frames have already passed when this returns.
    PushNotification* Create() {
        auto* push = world.CreateWith<PushNotification>("Push");
        world.StepFrames(3);  // start, dependency answer, token
        return push;
    }
    fs::path DataDir() const { return world.tempDir() / "data"; }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next frame. An ofstream creates no folders: the inbox must already exist, which is why the
    // test calls Create first.
    void Drop(const std::string& name, const std::string& text) {
        std::ofstream(DataDir() / svc::PushMessaging::kInboxFolder / name) << text;
    }
    eng::AppServices* app = nullptr;
};

TEST_F(PushNotificationTest, AGrantedPermissionIsNotAskedAgain) {
    Create();
    EXPECT_TRUE(world.Logged("permission granted!!"));
    EXPECT_EQ(app->pendingPermissionRequests(), 0);
}

TEST_F(PushNotificationTest, EachAnswerOfTheDesktopIsLoggedWithThePermissionName) {
    struct Case {
        eng::PermissionResult answer;
        const char* line;
    };
    const Case cases[] = {
        {eng::PermissionResult::Granted,
         "android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionGranted"},
        {eng::PermissionResult::Denied,
         "android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionDenied"},
        {eng::PermissionResult::DeniedAndDontAskAgain,
         "android.permission.POST_NOTIFICATIONS PermissionDeniedAndDontAskAgain"}};
    for (const Case& c : cases) {
        // Without this, a line logged for the previous answer could satisfy or spoil the checks of
        // this one.
        world.ClearLog();
        // Not granted yet: the request goes out, and the configured answer comes back.
        app->SetPermissionAnswer(PushNotification::kPermission, eng::PermissionResult::Denied);
        auto* push = world.CreateWith<PushNotification>("Push");
        // Exactly one on every round also shows that the request of the round before was answered
        // and is no longer pending.
        EXPECT_EQ(app->pendingPermissionRequests(), 1);
        // Replaces the Denied set above while the request is still open; the frame stepped next
        // must log this answer, not the one in force when the request went out.
        app->SetPermissionAnswer(PushNotification::kPermission, c.answer);
        world.StepFrames(1);
        EXPECT_TRUE(world.Logged(c.line)) << c.line;
        EXPECT_FALSE(world.Logged("permission granted!!"));
        // The old component must be gone before the next round, or two of them would share the log
        // and the requests.
        eng::Destroy(&push->gameObject());
        world.StepFrames(1);
    }
}

TEST_F(PushNotificationTest, AMessageDroppedIntoTheInboxArrivesAsAnEventWithItsSender) {
    PushNotification* push = Create();
    EXPECT_EQ(push->dependencyStatus, svc::DependencyStatus::Available);
    EXPECT_TRUE(world.Logged("Messaging initialized"));
    Drop("0001.json",
         R"({"from": "/topics/promo", "notification": {"title": "Bonus", "body": "Koin"}})");
    Drop("0002.json", "not a message");
    // Makes the broken file look a minute old, so its rejection does not depend on how freshly it
    // was written.
    fs::last_write_time(DataDir() / svc::PushMessaging::kInboxFolder / "0002.json",
                        fs::file_time_type::clock::now() - std::chrono::minutes(1));
    ASSERT_TRUE(
        world.StepUntil([&] { return world.Logged("Received a new message from:"); }, 2 * 60));
    EXPECT_TRUE(world.Logged("Received a new message from: /topics/promo"));
    // Delivered once: the file is gone; the broken one is kept aside, not read again.
    EXPECT_FALSE(fs::exists(DataDir() / svc::PushMessaging::kInboxFolder / "0001.json"));
    EXPECT_TRUE(fs::exists(DataDir() / svc::PushMessaging::kRejectedFolder / "0002.json"));
    // Another 120 frames give the inbox time to be read again; a repeated delivery would raise the
    // count to 2.
    world.StepFrames(2 * 60);
    int received = 0;
    // rfind with position 0 matches only at the start of the text, and each match adds 1.
    for (const auto& e : world.log().sink().entries())
        received += e.text.rfind("Received a new message from:", 0) == 0;
    EXPECT_EQ(received, 1);
}

TEST_F(PushNotificationTest, TheTokenLineCarriesNoTokenAndNoFileHoldsIt) {
    std::string token;
    // Subscribed before Create, so the token event cannot pass unheard.
    svc::PushMessaging::Of(world.engine())
        .AddTokenReceived(
            [&](const void*, const svc::TokenReceivedEventArgs& e) { token = e.token; });
    Create();
    world.StepFrames(5);
    // Guards the searches below: an empty token would be found at position 0 of every text, and a
    // very short one could match by chance.
    ASSERT_GE(token.size(), 32u);
    ASSERT_TRUE(world.Logged("Received Registration Token: "));
    for (const auto& e : world.log().sink().entries())
        EXPECT_EQ(e.text.find(token), std::string::npos) << e.text;
    // Nothing below the data folder (settings store, state files, an analytics table) has it.
    for (const auto& entry : fs::recursive_directory_iterator(DataDir())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find(token), std::string::npos) << entry.path();
    }
}

TEST_F(PushNotificationTest, WithoutADataFolderMessagingDoesNotStart) {
    svc::PushMessaging messaging(world.engine(), "");
    // Starts as the opposite of the expected result, so the test passes only if the callback
    // really runs.
    svc::DependencyStatus status = svc::DependencyStatus::Available;
    messaging.CheckAndFixDependenciesAsync([&](svc::DependencyStatus s) { status = s; });
    // No frame is stepped in this test, so the queued answer is delivered by hand.
    messaging.DeliverQueued();
    EXPECT_EQ(status, svc::DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(svc::DependencyStatusName(status), "UnavailableMissing");
}

}  // namespace
}  // namespace trayek

// The advert placements over the local network: each loads, shows, closes and loads again with
// its log lines; failures are logged and not retried; the app-open advert follows the
// application's return to the foreground; banners replace each other; the native panel is
// filled on a frame, not in the network's answer; the SDK is set up once per run.
#include <gtest/gtest.h>

#include "engine/appservices/AppServices.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsController.h"
#include "game/ads/AppOpen.h"
#include "game/ads/BannerAds.h"
#include "game/ads/Config.h"
#include "game/ads/Interstitial.h"
#include "game/ads/NativeAds.h"
#include "game/ads/Rewarded.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/AppOpenAd.h"
#include "services/ads/BannerView.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/NativeAd.h"
#include "services/ads/RewardedAd.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek {
namespace {

using svc::AdNetwork;

// Each test adds the placement it needs to the holder, which already carries the controller, then
// steps simulated time and reads the log and the placement's public state.
class PlacementsTest : public eng::testing::HeadlessWorldTest {
  protected:
    PlacementsTest() {
        // The network's state and the initialised flag are static and outlive a test. Both are
        // cleared here and again in the destructor; with the flag left set, the controller below
        // would skip its setup.
        AdNetwork::Reset();
        AdsController::_isInitialized = false;
        app = world.engine().AddSystem(std::make_unique<eng::AppServices>());
        auto* config = world.CreateWith<Config>("AdsConfig");
        config->AppOpen = "u/app-open";
        config->Interstitial = "u/interstitial";
        config->Rewarded = "u/rewarded";
        config->Banner = "u/banner";
        config->NativeAd = "u/native";
        holder = world.Create("AdsHolder");
        holder->AddComponent<AdsController>();
    }
    ~PlacementsTest() override {
        AdNetwork::Reset();
        AdsController::_isInitialized = false;
    }
    // Seconds of an advert on the screen, plus a little.
    void WatchToTheEnd(float seconds) { world.StepSeconds(seconds + 0.2f); }
    // Compares whole lines, so a longer line that merely contains the text is not counted. Tests
    // use it where the number of times matters, such as one setup or one more load.
    int Count(const std::string& line) {
        int n = 0;
        for (const auto& e : world.log().sink().entries()) n += e.text == line ? 1 : 0;
        return n;
    }

    eng::AppServices* app = nullptr;
    eng::GameObject* holder = nullptr;
};

TEST_F(PlacementsTest, TheSdkIsSetUpOnceWithItsAdaptersReportedAndASecondControllerSkipsIt) {
    world.StepSeconds(0.5f);
    EXPECT_TRUE(AdsController::_isInitialized);
    EXPECT_TRUE(world.Logged("Adapter LocalAdNetwork is Ready"));
    EXPECT_EQ(Count("Advert network initialization complete."), 1);
    world.CreateWith<AdsController>("Second");
    world.StepSeconds(0.5f);
    // Still one after the second controller has had half a second to run: the flag set by the
    // first made it skip the setup.
    EXPECT_EQ(Count("Initializing the advert network."), 1);
    holder->GetComponent<AdsController>()->OpenAdInspector();
    world.StepFrames(2);
    EXPECT_TRUE(world.Logged("Ad Inspector opened successfully."));
}

TEST_F(PlacementsTest, AnInterstitialLoadsShowsClosesAndLoadsTheNext) {
    auto* p = holder->AddComponent<Interstitial>();
    p->ShowAd();  // before it loaded
    EXPECT_TRUE(world.Logged("Interstitial ad is not ready yet."));
    world.StepSeconds(0.7f);
    ASSERT_NE(p->_interstitialAd, nullptr);
    // Kept to tell the advert loaded after closing from the one that was shown.
    auto first = p->_interstitialAd;
    p->ShowAd();
    EXPECT_TRUE(world.Logged("Showing interstitial ad."));
    WatchToTheEnd(AdNetwork::settings().fullScreenSeconds);
    EXPECT_TRUE(world.Logged("Interstitial ad full screen content closed."));
    EXPECT_TRUE(world.Logged("Destroying interstitial ad."));
    world.StepSeconds(0.7f);
    ASSERT_NE(p->_interstitialAd, nullptr);
    EXPECT_NE(p->_interstitialAd, first);
    EXPECT_TRUE(p->_interstitialAd->CanShowAd());
}

TEST_F(PlacementsTest, AnInterstitialThatFailsToOpenKeepsItsHandleAndAFailedLoadIsNotRetried) {
    // Scripted before the component exists, so that its first load is the one that finds no
    // advert.
    AdNetwork::Script(svc::AdFormat::Interstitial, {svc::LoadOutcome::Kind::NoFill, ""});
    auto* p = holder->AddComponent<Interstitial>();
    // Loads in these tests finish within 0.7 seconds, so three seconds leave ample time for a
    // retry to show up in the call count.
    world.StepSeconds(3.0f);
    EXPECT_TRUE(world.Logged("Interstitial ad failed to load an ad with error : "));
    EXPECT_EQ(p->_interstitialAd, nullptr);
    EXPECT_EQ(AdNetwork::callCount(), 2);  // initialise, one load; no retry
    // The scripted outcome was used up by the first load, so this one, asked for by hand,
    // succeeds.
    p->LoadAd();
    world.StepSeconds(0.7f);
    auto held = p->_interstitialAd;
    ASSERT_NE(held, nullptr);
    AdNetwork::ScriptShowFailure(svc::AdFormat::Interstitial);
    p->ShowAd();
    world.StepFrames(2);
    EXPECT_TRUE(world.Logged("Interstitial ad failed to open"));
    // A failed show neither clears nor replaces the interstitial's handle, unlike the app-open
    // placement, which loads again after such a failure.
    EXPECT_EQ(p->_interstitialAd, held);
}

TEST_F(PlacementsTest, ARewardedAdvertGrantsItsRewardAtTheEndAndReloadsAfterItCloses) {
    auto* p = holder->AddComponent<Rewarded>();
    p->ShowRewardedAd();
    EXPECT_TRUE(world.Logged("Rewarded ad is not ready yet."));
    world.StepSeconds(0.7f);
    ASSERT_TRUE(p->placement().ready());
    auto first = p->placement().ad();
    p->ShowRewardedAd();
    WatchToTheEnd(AdNetwork::settings().rewardedSeconds);
    EXPECT_TRUE(world.Logged("Rewarded ad granted a reward: 10 coins"));
    EXPECT_TRUE(world.Logged("Rewarded ad full screen content closed."));
    EXPECT_TRUE(world.Logged("Destroying rewarded ad."));
    world.StepSeconds(0.7f);
    ASSERT_TRUE(p->placement().ready());
    EXPECT_NE(p->placement().ad(), first);

    // Replaces the next load's outcome with an error. The log line checked below shows how it is
    // reported: this kind comes out as code 2, and the text given here as the message.
    AdNetwork::Script(svc::AdFormat::Rewarded, {svc::LoadOutcome::Kind::Error, "Offline."});
    p->LoadRewardedAd();
    world.StepSeconds(0.7f);
    EXPECT_TRUE(
        world.Logged("Rewarded ad failed to load an ad with error : Code: 2, Message: "
                     "Offline."));
}

TEST_F(PlacementsTest, TheAppOpenAdvertLogsItsEventsAndShowsOnAReturnToTheForegroundWhenAllowed) {
    auto* p = holder->AddComponent<AppOpen>();
    world.StepSeconds(1.0f);  // initialised, then loaded
    EXPECT_TRUE(world.Logged("Loading the app open ad."));
    EXPECT_TRUE(world.Logged("App open ad loaded with response : "));
    ASSERT_NE(p->appOpenAd, nullptr);

    // With the flag off, the two state changes must still be logged but must not show the advert,
    // even though one is loaded.
    p->ShowAppOpen = false;
    // No frame is stepped between these calls and the checks, so the placement has to react within
    // SetFocus itself.
    app->SetFocus(false);
    app->SetFocus(true);
    EXPECT_TRUE(world.Logged("App State changed to : Background"));
    EXPECT_TRUE(world.Logged("App State changed to : Foreground"));
    EXPECT_FALSE(world.Logged("Showing app open ad."));

    p->ShowAppOpen = true;
    app->SetFocus(false);
    app->SetFocus(true);
    EXPECT_TRUE(world.Logged("Showing app open ad."));
    // The show is logged at once, while the events of the advert on the screen are given two
    // frames to arrive.
    world.StepFrames(2);
    for (const char* line : {"App open ad full screen content opened.",
                             "App open ad recorded an impression.", "App open ad paid 4000 USD."})
        EXPECT_TRUE(world.Logged(line)) << line;
    WatchToTheEnd(AdNetwork::settings().fullScreenSeconds);
    EXPECT_TRUE(world.Logged("App open ad full screen content closed."));
    // One load at the start and one caused by the close. The line is logged when the load begins,
    // so the new advert itself is only checked after another 0.7 seconds.
    EXPECT_EQ(Count("Loading the app open ad."), 2);
    world.StepSeconds(0.7f);
    ASSERT_NE(p->appOpenAd, nullptr);
    EXPECT_TRUE(p->appOpenAd->CanShowAd());

    // A failed show loads a fresh advert too.
    AdNetwork::ScriptShowFailure(svc::AdFormat::AppOpen);
    p->ShowAppOpenAd();
    world.StepFrames(2);
    EXPECT_TRUE(world.Logged("App open ad failed to open full screen content with error : "));
    // The third load comes from the failed show: one at the start, one after the close, one now.
    EXPECT_EQ(Count("Loading the app open ad."), 3);
}

TEST_F(PlacementsTest, TwoBannerRequestsInARowLeaveExactlyOneBannerAndHideRemovesIt) {
    auto* p = holder->AddComponent<BannerAds>();
    p->Hide();  // none yet: nothing happens
    p->RequestBanner();
    // No frame runs between the two requests, so the second must replace a banner whose load has
    // had no frame to finish.
    p->RequestBanner();
    world.StepSeconds(0.7f);
    ASSERT_NE(p->bannerView, nullptr);
    EXPECT_EQ(p->bannerView->size().width, BannerAds::kBannerWidth);
    EXPECT_EQ(p->bannerView->position(), svc::AdPosition::Top);
    int banners = 0;
    // Walks all objects because finding one by name could not reveal a second banner. Destroyed
    // ones are skipped, as the replaced banner may still be in the list.
    for (const auto& o : world.engine().objects())
        if (o->name() == "AdBanner" && !o->destroyed()) ++banners;
    EXPECT_EQ(banners, 1);
    p->Hide();
    world.StepFrames(1);
    EXPECT_EQ(world.Find("AdBanner"), nullptr);
    EXPECT_EQ(p->bannerView, nullptr);
}

TEST_F(PlacementsTest, TheNativePanelIsFilledOnAFrameAfterTheAdvertArrives) {
    eng::GameObject* panel = world.Create("PanelNative");
    auto* native = world.CreateWith<NativeAds>("Native");
    native->adNativePanel = panel;
    native->adIcon = world.CreateWith<eng::RawImage>("Ikon");
    native->adChoices = world.CreateWith<eng::RawImage>("AdChoices");
    native->adHeadline = world.CreateWith<eng::Text>("Judul");
    native->adDescription = world.CreateWith<eng::Text>("Isi");
    native->adCallToAction = world.CreateWith<eng::Text>("Aksi");
    // Called by hand once the panel and its views are assigned, which can only happen after
    // CreateWith has returned the component. The panel must then stay hidden until there is an
    // advert to put in it.
    native->Awake();
    EXPECT_FALSE(panel->activeSelf());
    // The limit of 120 makes an advert that never arrives fail the test instead of hanging it.
    ASSERT_TRUE(world.StepUntil([&] { return panel->activeSelf(); }, 120));
    EXPECT_TRUE(world.Logged("Native ad Online loaded."));
    // The flag is down again by the time the panel shows: it marks an advert waiting to be filled
    // in, not one on display.
    EXPECT_FALSE(native->nativeAdLoaded);
    EXPECT_NE(native->adIcon->texture, nullptr);
    EXPECT_NE(native->adChoices->texture, nullptr);
    EXPECT_FALSE(native->adHeadline->text.empty());
    EXPECT_FALSE(native->adDescription->text.empty());
    EXPECT_FALSE(native->adCallToAction->text.empty());
    // One for each view assigned above: icon, choices, headline, description and call to action
    // make five.
    EXPECT_EQ(native->nativeAd->registeredViews(), 5);
}

}  // namespace
}  // namespace trayek

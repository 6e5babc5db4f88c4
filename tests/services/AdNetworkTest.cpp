// The local advert network: loads answered on the main thread after their delay, scripted
// no-fill and errors, full-screen adverts on the screen with their events, the reward only for
// an advert watched to the end, banners, native adverts with their registered views, the
// application-state notifier and the inspector.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/appservices/AppServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/AppStateEventNotifier.h"
#include "services/ads/BannerView.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/MobileAds.h"
#include "services/ads/NativeAd.h"
#include "services/ads/RewardedAd.h"
#include "tests/common/HeadlessWorld.h"

namespace svc {
namespace {

class AdNetworkTest : public eng::testing::HeadlessWorldTest {
  protected:
    // The network's settings and scripts are static and shared by all tests, and several tests
    // change them without restoring them. Resetting before and after keeps one test's rates or
    // scripted failures out of the next.
    AdNetworkTest() { AdNetwork::Reset(); }
    ~AdNetworkTest() override { AdNetwork::Reset(); }

    std::shared_ptr<RewardedAd> LoadRewarded() {
        std::shared_ptr<RewardedAd> got;
        RewardedAd::Load("unit/rewarded", {},
                         [&](std::shared_ptr<RewardedAd> ad, const LoadAdError*) { got = ad; });
        // The callback writes to a local variable by reference, so time has to pass the load delay
        // before this function returns. The result stays null if the load failed.
        world.StepSeconds(AdNetwork::settings().loadDelay + 0.1f);
        return got;
    }
    // Looked up anew on each call, so a null result means that no full-screen advert is on the
    // screen at that moment.
    eng::GameObject* Overlay() { return world.Find("AdOverlay"); }
};

TEST_F(AdNetworkTest, ALoadIsAnsweredOnTheMainThreadAfterItsDelayNeverInsideTheCall) {
    std::shared_ptr<InterstitialAd> got;
    bool answered = false;
    InterstitialAd::Load("unit/interstitial", {},
                         [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError* error) {
                             answered = true;
                             got = ad;
                             EXPECT_EQ(error, nullptr);
                         });
    // Checked before any time is stepped, so an answer given inside Load would fail here.
    EXPECT_FALSE(answered);
    // The two steps bracket the default delay: it has to lie between 0.3 s and 0.6 s for this test
    // to hold.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(answered);
    world.StepSeconds(0.3f);
    ASSERT_TRUE(answered);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->CanShowAd());
    EXPECT_EQ(got->adUnitId(), "unit/interstitial");
}

TEST_F(AdNetworkTest, ScriptedNoFillErrorsAndAnEmptyUnitFailWithTheirTexts) {
    struct Case {
        const char* unit;
        bool script;
        LoadOutcome outcome;
        int code;
        const char* text;
    } cases[] = {
        {"unit/r", true, {LoadOutcome::Kind::NoFill, ""}, 3, "No fill."},
        {"unit/r", true, {LoadOutcome::Kind::Error, "Timeout."}, 2, "Timeout."},
        {"", false, {}, 1, "the ad unit id is empty"},
    };
    for (const Case& c : cases) {
        // A script applies to one load and is then used up, so it is set again for each case that
        // needs it.
        if (c.script) AdNetwork::Script(AdFormat::Rewarded, c.outcome);
        bool answered = false;
        RewardedAd::Load(c.unit, {}, [&](std::shared_ptr<RewardedAd> ad, const LoadAdError* e) {
            answered = true;
            EXPECT_EQ(ad, nullptr);
            // An ASSERT inside the lambda leaves only the lambda, which is enough to keep the
            // lines below from dereferencing a null error.
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->code, c.code);
            EXPECT_NE(e->ToString().find(c.text), std::string::npos) << e->ToString();
        });
        world.StepSeconds(0.7f);
        // Without this check a callback that never ran would pass, since the expectations on the
        // error sit inside it.
        EXPECT_TRUE(answered) << c.text;
    }
    // The script is used up: the next load fills again.
    EXPECT_NE(LoadRewarded(), nullptr);
}

TEST_F(AdNetworkTest, TheFillAndErrorRatesDecideTheShareOfLoadsThatFill) {
    AdNetwork::settings().fillRate = 0.5f;
    AdNetwork::settings().errorRate = 0.2f;
    int filled = 0, failed = 0;
    // All 200 loads are pending together and answered within the single time step below. Their sum
    // must be exactly 200, so no load is dropped or answered twice.
    for (int i = 0; i < 200; ++i)
        InterstitialAd::Load("unit/i", {},
                             [&](auto ad, const LoadAdError*) { (ad ? filled : failed)++; });
    world.StepSeconds(0.7f);
    EXPECT_EQ(filled + failed, 200);
    // Expected share of fills: 1 - 0.2 - 0.5 = 0.3.
    EXPECT_GT(filled, 35);
    // About 60 fills are expected. For independent loads the standard deviation is about 6.5, so
    // the limits lie nearly four deviations away and chance should seldom break them.
    EXPECT_LT(filled, 85);
}

TEST_F(AdNetworkTest, AShownAdvertCoversTheScreenRaisesItsEventsAndClosesAfterItsCountdown) {
    auto ad = LoadRewarded();
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> events;
    // The listeners are attached before Show, so that no event can be missed.
    ad->OnAdFullScreenContentOpened += [&] { events.push_back("opened"); };
    ad->OnAdImpressionRecorded += [&] { events.push_back("impression"); };
    ad->OnAdPaid += [&](AdValue v) {
        events.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    };
    ad->OnAdFullScreenContentClosed += [&] { events.push_back("closed"); };
    int rewards = 0;
    Reward got;
    ad->Show([&](Reward r) {
        ++rewards;
        got = r;
    });
    ASSERT_NE(Overlay(), nullptr);
    // The advert stops being showable as soon as it is shown, not only once it has closed.
    EXPECT_FALSE(ad->CanShowAd());
    world.StepFrames(2);
    // The events are compared as a whole list, which fixes their order as well as their number.
    // The amount is in micros, so 12000 is 0.012 USD.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 12000 USD"}));
    // Stops about a second before the end, when neither the reward nor the closing may have
    // happened; the 1.5 s that follow pass the end by about half a second.
    world.StepSeconds(AdNetwork::settings().rewardedSeconds - 1.0f);
    EXPECT_EQ(rewards, 0);
    EXPECT_NE(Overlay(), nullptr);
    world.StepSeconds(1.5f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(got.type, "coins");
    EXPECT_EQ(events.back(), "closed");
    // Nobody pressed a button here: the advert leaves the screen by itself when its countdown
    // ends.
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(ad->CanShowAd());  // an advert shows once
}

TEST_F(AdNetworkTest, ARewardedAdvertClosedBeforeItsEndGrantsNothing) {
    auto ad = LoadRewarded();
    ASSERT_NE(ad, nullptr);
    int rewards = 0, closed = 0;
    ad->OnAdFullScreenContentClosed += [&] { ++closed; };
    ad->Show([&](Reward) { ++rewards; });
    // Has to stay shorter than the rewarded advert's full length, or the reward would already be
    // earned when the close button is pressed.
    world.StepSeconds(3.0f);
    eng::Transform* close = Overlay()->transform().FindDeep("Tutup");
    ASSERT_NE(close, nullptr);
    close->gameObject().GetComponent<eng::Button>()->Press();
    // Runs on well after the close, so a countdown that survived it would show up as a late reward
    // or a second closed event.
    world.StepSeconds(20.0f);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdNetworkTest, OnlyOneAdvertCoversTheScreenAndAScriptedShowFailureReportsIt) {
    auto first = LoadRewarded(), second = LoadRewarded();
    ASSERT_TRUE(first && second);
    std::vector<std::string> failures;
    second->OnAdFullScreenContentFailed += [&](AdError e) { failures.push_back(e.message); };
    first->Show(nullptr);
    // The second advert is loaded and unused, yet can't be shown while the first holds the screen.
    // Calling Show all the same reports through its failure event and leaves the first in place.
    EXPECT_FALSE(second->CanShowAd());
    second->Show(nullptr);
    world.StepFrames(2);
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Another ad is being shown.");

    // Loading still works while another advert is on the screen; only showing is exclusive.
    auto third = LoadRewarded();
    first->Destroy();  // leaves the screen at once, without a closed event
    EXPECT_EQ(Overlay(), nullptr);
    AdNetwork::ScriptShowFailure(AdFormat::Rewarded);
    // A scripted show failure isn't visible beforehand: CanShowAd stays true and the failure comes
    // only from Show.
    ASSERT_TRUE(third->CanShowAd());
    third->OnAdFullScreenContentFailed += [&](AdError e) { failures.push_back(e.message); };
    third->Show(nullptr);
    world.StepFrames(2);
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(AdNetworkTest, ABannerShowsAtTheTopOnceLoadedAndGoesWhenDestroyed) {
    auto banner = std::make_shared<BannerView>(
        "unit/banner", AdSize::CurrentOrientationAnchoredAdaptive(300), AdPosition::Top);
    EXPECT_EQ(banner->size().width, 300);
    EXPECT_GE(banner->size().height, 32);
    EXPECT_LE(banner->size().height, 90);
    int loaded = 0, impressions = 0;
    banner->OnBannerAdLoaded += [&] { ++loaded; };
    banner->OnAdImpressionRecorded += [&] { ++impressions; };
    banner->LoadAd({});
    // Starting the load puts nothing on the screen. The banner appears by itself when the load is
    // answered, with no separate call to show it.
    EXPECT_EQ(world.Find("AdBanner"), nullptr);
    world.StepSeconds(0.7f);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(impressions, 1);
    EXPECT_TRUE(banner->visible());
    ASSERT_NE(world.Find("AdBanner"), nullptr);
    banner->Destroy();
    // One frame is stepped before looking for the object, which gives its removal time to take
    // effect.
    world.StepFrames(1);
    EXPECT_EQ(world.Find("AdBanner"), nullptr);
    EXPECT_FALSE(banner->visible());
}

TEST_F(AdNetworkTest, ANativeAdvertHasItsPartsAndCountsClicksOnItsRegisteredViews) {
    AdLoader loader("unit/native");
    std::shared_ptr<NativeAd> got;
    // The listener goes on before LoadAd, as the loader hands over the advert only through this
    // event.
    loader.OnNativeAdLoaded += [&](std::shared_ptr<NativeAd> ad) { got = ad; };
    loader.LoadAd({});
    world.StepSeconds(0.7f);
    ASSERT_NE(got, nullptr);
    ASSERT_NE(got->GetIconTexture(), nullptr);
    EXPECT_EQ(got->GetIconTexture()->width(), 64);
    ASSERT_NE(got->GetAdChoicesLogoTexture(), nullptr);
    EXPECT_FALSE(got->GetHeadlineText().empty());
    EXPECT_FALSE(got->GetBodyText().empty());
    EXPECT_FALSE(got->GetCallToActionText().empty());

    int clicks = 0, impressions = 0;
    got->OnAdClicked += [&] { ++clicks; };
    got->OnAdImpressionRecorded += [&] { ++impressions; };
    eng::GameObject* cta = world.Create("Aksi");
    EXPECT_FALSE(got->RegisterIconImageGameObject(nullptr));
    // The test adds no Button itself, yet presses one on this object below, so it counts on the
    // registration to provide it.
    EXPECT_TRUE(got->RegisterCallToActionGameObject(cta));
    EXPECT_TRUE(got->RegisterHeadlineTextGameObject(world.Create("Judul")));
    world.StepFrames(2);
    // Two views are registered and two frames run, but the impression counts once for the advert
    // and not per view or frame.
    EXPECT_EQ(impressions, 1);
    cta->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdNetworkTest, TheAppStateNotifierHearsTheWindowsFocusChanges) {
    auto* app = world.engine().AddSystem(std::make_unique<eng::AppServices>());
    std::vector<AppState> heard;
    // The id is the handle for removing the listener, which captures a local vector and so has to
    // be unsubscribed before the test ends.
    int id = AppStateEventNotifier::Subscribe([&](AppState s) { heard.push_back(s); });
    app->SetFocus(false);
    app->SetFocus(true);
    AppStateEventNotifier::Unsubscribe(id);
    // A third change after unsubscribing must not be heard, so the list keeps two entries. No
    // frames are run, so the focus changes have to reach the listener directly.
    app->SetFocus(false);
    EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

TEST_F(AdNetworkTest, InitialisationReportsItsAdaptersAndTheInspectorListsEveryUnit) {
    const AdError* inspectorError = nullptr;
    bool inspected = false;
    MobileAds::OpenAdInspector([&](const AdError* e) {
        inspected = true;
        // The pointer is kept past the callback only to be compared with null; it is not
        // dereferenced afterwards.
        inspectorError = e;
    });
    world.StepFrames(2);
    ASSERT_TRUE(inspected);
    EXPECT_NE(inspectorError, nullptr);  // not before initialisation

    // Listing the simulator's id among the test devices is what the IsTestDevice check below
    // relies on.
    MobileAds::SetRequestConfiguration({{MobileAds::kSimulatorId}});
    std::vector<std::string> adapters;
    MobileAds::Initialize([&](const InitializationStatus* s) {
        ASSERT_NE(s, nullptr);
        for (const auto& [name, status] : s->adapters)
            if (status.state == AdapterState::Ready) adapters.push_back(name);
    });
    world.StepSeconds(0.5f);
    EXPECT_TRUE(MobileAds::initialized());
    EXPECT_EQ(adapters.size(), 2u);
    EXPECT_TRUE(AdNetwork::IsTestDevice());

    auto ad = LoadRewarded();
    // Cleared so that the earlier call's result can't stand in for the second callback.
    inspected = false;
    MobileAds::OpenAdInspector([&](const AdError* e) {
        inspected = true;
        EXPECT_EQ(e, nullptr);
    });
    world.StepFrames(2);
    EXPECT_TRUE(inspected);
    EXPECT_TRUE(world.Logged("Ad inspector: #")) << "no unit line";
    EXPECT_TRUE(world.Logged("rewarded \"unit/rewarded\" loaded"));
}

TEST_F(AdNetworkTest, InitialisationThatFailsReportsNoStatus) {
    AdNetwork::settings().initFails = true;
    bool called = false;
    MobileAds::Initialize([&](const InitializationStatus* s) {
        called = true;
        // A failed start still answers its callback, with a null status, so callers must test the
        // pointer before reading adapters.
        EXPECT_EQ(s, nullptr);
    });
    world.StepSeconds(0.5f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(MobileAds::initialized());
}

}  // namespace
}  // namespace svc

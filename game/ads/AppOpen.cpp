// AppOpen: every close and every failed show loads the next advert at once.
#include "game/ads/AppOpen.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/ads/Config.h"
#include "services/ads/AppOpenAd.h"
#include "services/ads/AppStateEventNotifier.h"
#include "services/ads/MobileAds.h"

namespace trayek {

// Keeps one full-screen advert in hand and shows it when the app returns to the foreground. Start
// subscribes to app state changes and initializes the SDK, whose completion triggers the first
// load. A successful load stores the advert in appOpenAd and attaches its handlers, and a close or
// a failed show leads back to LoadAppOpenAd. Showing works only on the advert already held, so a
// request made while a load is still pending just logs an error.
void AppOpen::Start() {
    // This callback holds a plain this pointer, unlike the ones below that go through a Ref. The
    // subscription must therefore not outlive the component, which is why OnDestroy gives it back.
    subscription_ =
        svc::AppStateEventNotifier::Subscribe([this](svc::AppState s) { OnAppStateChanged(s); });
    eng::Ref<AppOpen> self(this);
    svc::MobileAds::Initialize([self](const svc::InitializationStatus*) {
        if (AppOpen* me = self.get()) me->LoadAppOpenAd();
    });
}

void AppOpen::OnDestroy() {
    // Zero means that no subscription was made, so a component destroyed before Start ran has
    // nothing to give back.
    if (subscription_) svc::AppStateEventNotifier::Unsubscribe(subscription_);
    subscription_ = 0;
}

void AppOpen::LoadAppOpenAd() {
    // The old advert is destroyed before the new request goes out, so appOpenAd stays null until
    // the answer arrives, and also after a failed load.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    eng::Log::Info("Loading the app open ad.");
    eng::Ref<AppOpen> self(this);
    svc::AppOpenAd::Load(
        Config::Current().AppOpen, svc::ScreenOrientation::LandscapeLeft, svc::AdRequest{},
        [self](std::shared_ptr<svc::AppOpenAd> ad, const svc::LoadAdError* error) {
            // The answer may come after the component has gone; the Ref then yields null and the
            // advert is not stored.
            AppOpen* me = self.get();
            if (!me) return;
            // An answer without an advert counts as a failure even when no error object came with
            // it, and the logged reason is then empty. No new request is made from here.
            if (error || !ad) {
                eng::Log::Error("app open ad failed to load an ad with error : " +
                                (error ? error->ToString() : std::string()));
                return;
            }
            eng::Log::Info("App open ad loaded with response : " + ad->GetResponseInfo());
            me->appOpenAd = ad;
            me->RegisterEventHandlers(*ad);
        });
}

void AppOpen::RegisterEventHandlers(svc::AppOpenAd& ad) {
    eng::Ref<AppOpen> self(this);
    ad.OnAdPaid += [](svc::AdValue v) {
        eng::Log::Info(fmt::format("App open ad paid {} {}.", v.valueMicros, v.currencyCode));
    };
    ad.OnAdImpressionRecorded += [] { eng::Log::Info("App open ad recorded an impression."); };
    ad.OnAdClicked += [] { eng::Log::Info("App open ad was clicked."); };
    ad.OnAdFullScreenContentOpened +=
        [] { eng::Log::Info("App open ad full screen content opened."); };
    // An advert is used for one showing: closing it destroys the handle through LoadAppOpenAd and
    // requests the next one.
    ad.OnAdFullScreenContentClosed += [self] {
        eng::Log::Info("App open ad full screen content closed.");
        if (AppOpen* me = self.get()) me->LoadAppOpenAd();
    };
    ad.OnAdFullScreenContentFailed += [self](svc::AdError e) {
        eng::Log::Error("App open ad failed to open full screen content with error : " +
                        e.ToString());
        if (AppOpen* me = self.get()) me->LoadAppOpenAd();
    };
}

void AppOpen::OnAppStateChanged(svc::AppState state) {
    eng::Log::Info(std::string("App State changed to : ") + svc::AppStateName(state));
    // ShowAppOpen gates only this automatic path. A direct call to ShowAppOpenAd does not look at
    // the flag.
    if (state == svc::AppState::Foreground && ShowAppOpen) ShowAppOpenAd();
}

void AppOpen::ShowAppOpenAd() {
    if (appOpenAd && appOpenAd->CanShowAd()) {
        eng::Log::Info("Showing app open ad.");
        appOpenAd->Show();
    } else {
        eng::Log::Error("App open ad is not ready yet.");
    }
}

void AppOpen::Register() {
    eng::Reflect<AppOpen>("AppOpen")
        .Field("ShowAppOpen", &AppOpen::ShowAppOpen)
        .Method("LoadAppOpenAd", &AppOpen::LoadAppOpenAd)
        .Method("ShowAppOpenAd", &AppOpen::ShowAppOpenAd);
}

}  // namespace trayek

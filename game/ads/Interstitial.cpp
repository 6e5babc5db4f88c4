// Interstitial: an advert that fails to open keeps its handle; the next close reloads.
#include "game/ads/Interstitial.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/ads/Config.h"
#include "services/ads/InterstitialAd.h"

namespace trayek {

// Keeps an interstitial advert loaded ahead of the moment it is needed. Start makes the first
// request, a successful answer fills _interstitialAd, and closing the shown advert calls LoadAd
// again. ShowAd never loads by itself; it uses the held advert or logs that none is ready.
void Interstitial::Start() {
    LoadAd();
}

void Interstitial::LoadAd() {
    // A held advert is destroyed before the request, so there is nothing to show until the answer
    // arrives.
    if (_interstitialAd) DestroyAd();
    eng::Ref<Interstitial> self(this);
    svc::InterstitialAd::Load(
        Config::Current().Interstitial, svc::AdRequest{},
        [self](std::shared_ptr<svc::InterstitialAd> ad, const svc::LoadAdError* error) {
            Interstitial* me = self.get();
            if (!me) return;
            // Error and missing advert are told apart only for the log; both leave _interstitialAd
            // null and request nothing further.
            if (error) {
                eng::Log::Error("Interstitial ad failed to load an ad with error : " +
                                error->ToString());
                return;
            }
            if (!ad) {
                eng::Log::Error("Interstitial load event fired with null ad and null error.");
                return;
            }
            me->_interstitialAd = ad;
            // The handler captures the Ref and not the advert, so the advert does not hold a
            // shared pointer to itself through its own event.
            ad->OnAdFullScreenContentClosed += [self] {
                eng::Log::Info("Interstitial ad full screen content closed.");
                if (Interstitial* m = self.get()) m->LoadAd();
            };
            ad->OnAdFullScreenContentFailed +=
                [](svc::AdError) { eng::Log::Error("Interstitial ad failed to open"); };
        });
}

void Interstitial::DestroyAd() {
    if (!_interstitialAd) return;
    eng::Log::Info("Destroying interstitial ad.");
    _interstitialAd->Destroy();
    _interstitialAd.reset();
}

void Interstitial::ShowAd() {
    // The null test must come first, as CanShowAd is called through the pointer.
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
        eng::Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    eng::Log::Info("Showing interstitial ad.");
    _interstitialAd->Show();
}

void Interstitial::Register() {
    eng::Reflect<Interstitial>("Interstitial")
        .Method("LoadAd", &Interstitial::LoadAd)
        .Method("DestroyAd", &Interstitial::DestroyAd)
        .Method("ShowAd", &Interstitial::ShowAd);
}

}  // namespace trayek

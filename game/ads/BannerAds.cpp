// BannerAds: the strip is the anchored adaptive size for the orientation at a width of 300.
#include "game/ads/BannerAds.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/ads/Config.h"
#include "services/ads/BannerView.h"

namespace trayek {

// Owns at most one banner view and replaces it as a whole on each request, since RequestBanner
// first runs Hide and then builds and loads a new view at the top of the screen. Show is the same
// request, so showing after hiding loads a fresh advert.
void BannerAds::RequestBanner() {
    Hide();
    bannerView = std::make_shared<svc::BannerView>(
        Config::Current().Banner, svc::AdSize::CurrentOrientationAnchoredAdaptive(kBannerWidth),
        svc::AdPosition::Top);
    bannerView->OnBannerAdLoadFailed += [](svc::LoadAdError e) {
        eng::Log::Error("Banner view failed to load an ad with error : " + e.ToString());
    };
    bannerView->LoadAd(svc::AdRequest{});
}

void BannerAds::Hide() {
    // The early return makes repeated calls harmless, which RequestBanner and OnDestroy rely on
    // when no banner exists.
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

void BannerAds::OnDestroy() {
    Hide();
}

void BannerAds::Register() {
    eng::Reflect<BannerAds>("BannerAds")
        .Method("RequestBanner", &BannerAds::RequestBanner)
        .Method("Show", &BannerAds::Show)
        .Method("Hide", &BannerAds::Hide);
}

}  // namespace trayek

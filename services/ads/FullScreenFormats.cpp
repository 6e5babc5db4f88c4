// Loading and showing of the three full-screen formats.
#include "services/ads/AppOpenAd.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/RewardedAd.h"

namespace svc {

// Gives each full-screen format its typed Load and Show on top of FullScreenAd. Load passes the
// format and unit id to LoadAs, which hands back the matching type. App-open and interstitial
// adverts show without a completion callback; a rewarded one uses it to pay out.
void AppOpenAd::Load(const std::string& unitId, ScreenOrientation /*orientation*/,
                     const AdRequest& /*request*/, Loaded done) {
    LoadAs<AppOpenAd>(AdFormat::AppOpen, unitId, std::move(done));
}

void AppOpenAd::Show() {
    ShowFullScreen(nullptr);
}

void InterstitialAd::Load(const std::string& unitId, const AdRequest& /*request*/, Loaded done) {
    LoadAs<InterstitialAd>(AdFormat::Interstitial, unitId, std::move(done));
}

void InterstitialAd::Show() {
    ShowFullScreen(nullptr);
}

void RewardedAd::Load(const std::string& unitId, const AdRequest& /*request*/, Loaded done) {
    LoadAs<RewardedAd>(AdFormat::Rewarded, unitId, std::move(done));
}

void RewardedAd::Show(std::function<void(Reward)> earned) {
    // Copied so that the callback carries its own reward and needs no access to the advert when it
    // runs.
    Reward reward = reward_;
    ShowFullScreen([earned = std::move(earned), reward] {
        if (earned) earned(reward);
    });
}

}  // namespace svc

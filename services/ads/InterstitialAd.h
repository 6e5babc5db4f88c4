// An interstitial advert: shown between two parts of the game.
#pragma once
#include "services/ads/FullScreenAd.h"

namespace svc {

class InterstitialAd : public FullScreenAd {
  public:
    using Loaded = std::function<void(std::shared_ptr<InterstitialAd>, const LoadAdError*)>;
    /// Loads for the unit; `done` gets the advert or the error on the main thread.
    static void Load(const std::string& unitId, const AdRequest& request, Loaded done);
    void Show();

    explicit InterstitialAd(std::string unitId)
        : FullScreenAd(AdFormat::Interstitial, std::move(unitId)) {}
};

}  // namespace svc

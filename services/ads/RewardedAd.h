// A rewarded advert: grants its reward only when watched to the end.
#pragma once
#include "services/ads/FullScreenAd.h"

namespace svc {

class RewardedAd : public FullScreenAd {
  public:
    using Loaded = std::function<void(std::shared_ptr<RewardedAd>, const LoadAdError*)>;
    /// Loads for the unit; `done` gets the advert or the error on the main thread.
    static void Load(const std::string& unitId, const AdRequest& request, Loaded done);
    /// Shows it; `earned` runs on the main thread once it has been watched to the end.
    void Show(std::function<void(Reward)> earned);
    /// What it grants.
    Reward GetRewardItem() const { return reward_; }

    explicit RewardedAd(std::string unitId) : FullScreenAd(AdFormat::Rewarded, std::move(unitId)) {}

  private:
    Reward reward_{10.0, "coins"};
};

}  // namespace svc

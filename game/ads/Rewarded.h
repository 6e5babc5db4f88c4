// The stand-alone rewarded placement: loads at start and after every close; its reward only
// logs what was granted.
#pragma once
#include "engine/core/Component.h"
#include "game/ads/RewardedPlacement.h"

namespace trayek {

class Rewarded : public eng::Component {
  public:
    void Start() override;
    void LoadRewardedAd();
    void ShowRewardedAd();
    void DestroyRewardedAd();
    const RewardedPlacement& placement() const { return placement_; }

    static void Register();

  private:
    RewardedPlacement placement_;
};

}  // namespace trayek

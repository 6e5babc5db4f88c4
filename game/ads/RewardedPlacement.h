// The rewarded-advert protocol every rewarded placement follows (the stand-alone component, the
// menu's free coins, the driving scene's teleport and finish bonus): load, reload after every
// close, show with a reward step, destroy, with the log lines of each step.
#pragma once
#include <functional>
#include <memory>

namespace svc {
class RewardedAd;
struct Reward;
}  // namespace svc

namespace trayek {

class RewardedPlacement {
  public:
    using Earned = std::function<void(const svc::Reward&)>;
    RewardedPlacement() = default;
    RewardedPlacement(const RewardedPlacement&) = delete;
    RewardedPlacement& operator=(const RewardedPlacement&) = delete;

    /// Destroys a held advert, then loads one for the rewarded unit. A failed load is logged and
    /// not retried until the next close.
    void Load();
    /// Shows the held advert with `earned` as its reward step; false, with the error line
    /// "Rewarded ad is not ready yet.", when none can be shown.
    bool Show(Earned earned);
    /// Logs "Destroying rewarded ad." and forgets a held advert.
    void Destroy();
    const std::shared_ptr<svc::RewardedAd>& ad() const { return ad_; }
    bool ready() const;

  private:
    std::shared_ptr<svc::RewardedAd> ad_;
    // Answers that arrive after the placement is gone (its scene unloaded) are dropped.
    std::shared_ptr<RewardedPlacement*> self_ = std::make_shared<RewardedPlacement*>(this);
};

}  // namespace trayek

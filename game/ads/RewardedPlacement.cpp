// RewardedPlacement: the handle is replaced only by a successful load.
#include "game/ads/RewardedPlacement.h"

#include "engine/core/Log.h"
#include "game/ads/Config.h"
#include "services/ads/RewardedAd.h"

namespace trayek {

// Holds one rewarded advert and carries it through load, show and reload. Load drops the current
// advert and requests another, whose close event calls Load again. Show passes the caller's reward
// step to the advert, and ready decides whether that is possible. Callbacks hold a weak pointer to
// self_, which expires together with the placement.
void RewardedPlacement::Load() {
    if (ad_) Destroy();
    const std::string& unit = Config::Current().Rewarded;
    // The held advert is already gone at this point, so an empty unit leaves the placement without
    // one and no request is sent.
    if (unit.empty()) {
        // A scene without the network's identifiers runs without rewarded adverts.
        eng::Log::Info("Rewarded ads are off: no rewarded ad unit is configured.");
        return;
    }
    std::weak_ptr<RewardedPlacement*> self = self_;
    svc::RewardedAd::Load(
        unit, svc::AdRequest{},
        [self](std::shared_ptr<svc::RewardedAd> ad, const svc::LoadAdError* error) {
            // The lock fails once the placement has been destroyed, and the answer is then dropped
            // without a log line.
            auto live = self.lock();
            if (!live) return;
            RewardedPlacement* me = *live;
            if (error) {
                eng::Log::Error("Rewarded ad failed to load an ad with error : " +
                                error->ToString());
                return;
            }
            if (!ad) {
                eng::Log::Error(
                    "Unexpected error: Rewarded load event fired with null ad and null error.");
                return;
            }
            me->ad_ = ad;
            // Capturing the weak pointer instead of the advert avoids a cycle in which the advert
            // would own itself through its handler.
            ad->OnAdFullScreenContentClosed += [self] {
                eng::Log::Info("Rewarded ad full screen content closed.");
                if (auto l = self.lock()) (*l)->Load();
            };
        });
}

bool RewardedPlacement::Show(Earned earned) {
    if (!ready()) {
        eng::Log::Error("Rewarded ad is not ready yet.");
        return false;
    }
    std::weak_ptr<RewardedPlacement*> self = self_;
    ad_->Show([self, earned = std::move(earned)](svc::Reward reward) {
        // The reward step is skipped if the placement has gone or if the caller passed an empty
        // function, which would throw when called.
        if (self.lock() && earned) earned(reward);
    });
    // True means that the advert was asked to show, not that a reward was earned; that is known
    // only when the reward step runs.
    return true;
}

void RewardedPlacement::Destroy() {
    if (!ad_) return;
    eng::Log::Info("Destroying rewarded ad.");
    ad_->Destroy();
    ad_.reset();
}

bool RewardedPlacement::ready() const {
    return ad_ && ad_->CanShowAd();
}

}  // namespace trayek

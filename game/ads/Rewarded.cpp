// Rewarded: the protocol with a logging reward.
#include "game/ads/Rewarded.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "services/ads/RewardedAd.h"

namespace trayek {

// Exposes one RewardedPlacement as a scene component: loading, showing and destroying are
// forwarded to it, and Start makes the first load. The placement does the reloading after a close.
void Rewarded::Start() {
    LoadRewardedAd();
}

void Rewarded::LoadRewardedAd() {
    placement_.Load();
}

void Rewarded::ShowRewardedAd() {
    // The result of Show is dropped, since the placement already logs when no advert is ready. The
    // reward step captures nothing, so it does not depend on this component.
    placement_.Show([](const svc::Reward& r) {
        eng::Log::Info(fmt::format("Rewarded ad granted a reward: {} {}", r.amount, r.type));
    });
}

void Rewarded::DestroyRewardedAd() {
    placement_.Destroy();
}

void Rewarded::Register() {
    eng::Reflect<Rewarded>("Rewarded")
        .Method("LoadRewardedAd", &Rewarded::LoadRewardedAd)
        .Method("ShowRewardedAd", &Rewarded::ShowRewardedAd)
        .Method("DestroyRewardedAd", &Rewarded::DestroyRewardedAd);
}

}  // namespace trayek

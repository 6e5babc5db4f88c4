// The list of advert, consent and push component types.
#include "game/ads/AdsTypes.h"

#include "game/ads/AdsController.h"
#include "game/ads/AppOpen.h"
#include "game/ads/BannerAds.h"
#include "game/ads/Config.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/Interstitial.h"
#include "game/ads/NativeAds.h"
#include "game/ads/PushNotification.h"
#include "game/ads/Rewarded.h"

namespace trayek {

// Registers this folder's component types by calling their static Register functions one after
// another, so RegisterGameTypes needs a single call for all of them. A new type needs its include
// and its line here.
void RegisterAdsTypes() {
    ConsentManager::Register();
    PushNotification::Register();
    Config::Register();
    AdsController::Register();
    AppOpen::Register();
    BannerAds::Register();
    Interstitial::Register();
    Rewarded::Register();
    NativeAds::Register();
}

}  // namespace trayek

// The list of advert, consent and push component types.
#include "game/ads/AdsTypes.h"

#include "game/ads/ConsentManager.h"
#include "game/ads/PushNotification.h"

namespace trayek {

void RegisterAdsTypes() {
    ConsentManager::Register();
    PushNotification::Register();
}

}  // namespace trayek

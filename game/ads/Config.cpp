// Config: the placements' identifiers from the scene.
#include "game/ads/Config.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace trayek {

// Finds the scene's Config on every call and falls back to a shared empty instance when there is
// no engine or no such component. Callers therefore always get a usable reference, and must expect
// empty identifiers in it.
const Config& Config::Current() {
    static const Config empty;
    eng::Engine* e = eng::Engine::CurrentOrNull();
    const Config* live = e ? e->FindObjectOfType<Config>(true) : nullptr;
    return live ? *live : empty;
}

void Config::Register() {
    eng::Reflect<Config>("Config")
        .Field("AppID", &Config::AppID)
        .Field("Interstitial", &Config::Interstitial)
        .Field("Rewarded", &Config::Rewarded)
        .Field("AppOpen", &Config::AppOpen)
        .Field("NativeAd", &Config::NativeAd)
        .Field("Banner", &Config::Banner)
        .Field("testDeviceIds", &Config::testDeviceIds);
}

}  // namespace trayek

// The advert network's identifiers for this game: the application id, the five ad unit ids and
// the test devices. They are scene data (written by the content builder), never constants in
// code; the placements read the live instance.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace trayek {

class Config : public eng::Component {
  public:
    std::string AppID;
    std::string Interstitial;
    std::string Rewarded;
    std::string AppOpen;
    std::string NativeAd;
    std::string Banner;
    std::vector<std::string> testDeviceIds;

    /// The first live Config, or an empty one (every load then fails with its error line).
    static const Config& Current();

    static void Register();
};

}  // namespace trayek

// An app-open advert: shown when the game starts or comes back to the foreground.
#pragma once
#include "services/ads/FullScreenAd.h"

namespace svc {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

class AppOpenAd : public FullScreenAd {
  public:
    using Loaded = std::function<void(std::shared_ptr<AppOpenAd>, const LoadAdError*)>;
    /// Loads for the unit; `done` gets the advert or the error on the main thread.
    static void Load(const std::string& unitId, ScreenOrientation orientation,
                     const AdRequest& request, Loaded done);
    void Show();

    explicit AppOpenAd(std::string unitId) : FullScreenAd(AdFormat::AppOpen, std::move(unitId)) {}
};

}  // namespace svc

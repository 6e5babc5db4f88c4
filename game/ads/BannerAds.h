// The banner placement: one banner at the top of the screen, replaced by every request.
#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace svc {
class BannerView;
}

namespace trayek {

class BannerAds : public eng::Component {
  public:
    static constexpr int kBannerWidth = 300;  // density-independent units
    std::shared_ptr<svc::BannerView> bannerView;

    /// Replaces the banner by a new one, loaded at once.
    void RequestBanner();
    void Show() { RequestBanner(); }
    /// Destroys the banner; nothing happens when there is none.
    void Hide();
    void OnDestroy() override;

    static void Register();
};

}  // namespace trayek

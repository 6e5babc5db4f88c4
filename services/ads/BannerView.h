// A banner advert: a strip of the screen showing a house advert while it lives.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "services/ads/AdEvent.h"
#include "services/ads/AdTypes.h"

namespace eng {
class GameObject;
}

namespace svc {

class BannerStrip;

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<LoadAdError> OnBannerAdLoadFailed;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;

    /// Asks the network for an advert; a loaded one shows at once (unless hidden).
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    /// Takes the banner off the screen for good.
    void Destroy();

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    /// True while its strip is on the screen.
    bool visible() const;
    const std::string& adUnitId() const { return unitId_; }

  private:
    void PutOnScreen();
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    int unit_ = 0;
    bool loaded_ = false, hidden_ = false, destroyed_ = false;
    int creative_ = 0;
    eng::Ref<BannerStrip> strip_;
};

}  // namespace svc

// What app-open, interstitial and rewarded adverts share: the loaded handle, its events, the
// can-show test, showing as a full-screen overlay and destroying.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "services/ads/AdEvent.h"
#include "services/ads/AdTypes.h"

namespace svc {

class AdOverlayView;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdEvent<AdValue> OnAdPaid;                     ///< the impression earned this value
    AdEvent<> OnAdImpressionRecorded;              ///< the advert was seen
    AdEvent<> OnAdClicked;                         ///< its call-to-action was pressed
    AdEvent<> OnAdFullScreenContentOpened;         ///< it covers the screen
    AdEvent<> OnAdFullScreenContentClosed;         ///< it was closed
    AdEvent<AdError> OnAdFullScreenContentFailed;  ///< it could not be shown

    /// Loaded, not yet shown, not destroyed, and no other advert covers the screen.
    bool CanShowAd() const;
    /// Forgets the advert; one on the screen goes without a closed event.
    void Destroy();
    bool destroyed() const { return destroyed_; }
    const std::string& adUnitId() const { return unitId_; }
    AdFormat format() const { return format_; }
    /// Which network answered, for the load log line.
    std::string GetResponseInfo() const;
    /// Seconds of its countdown left while on the screen, otherwise 0.
    float remainingSeconds() const;

  protected:
    FullScreenAd(AdFormat format, std::string unitId);
    /// Puts the advert on the screen; `completed` runs when it has been watched to the end.
    void ShowFullScreen(std::function<void()> completed);
    void MarkLoaded();

    /// Loads an advert of `format`; `make` builds the handle when the network fills.
    template <class T>
    static void LoadAs(AdFormat format, const std::string& unitId,
                       std::function<void(std::shared_ptr<T>, const LoadAdError*)> done);

  private:
    static void Answer(AdFormat format, const std::string& unitId,
                       std::function<std::shared_ptr<FullScreenAd>()> make,
                       std::function<void(std::shared_ptr<FullScreenAd>, const LoadAdError*)> done);

    AdFormat format_;
    std::string unitId_;
    int unit_ = 0;
    bool shown_ = false;
    bool destroyed_ = false;
    eng::Ref<AdOverlayView> overlay_;
};

template <class T>
void FullScreenAd::LoadAs(AdFormat format, const std::string& unitId,
                          std::function<void(std::shared_ptr<T>, const LoadAdError*)> done) {
    Answer(
        format, unitId, [unitId] { return std::shared_ptr<FullScreenAd>(new T(unitId)); },
        [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, const LoadAdError* error) {
            if (done) done(std::static_pointer_cast<T>(ad), error);
        });
}

}  // namespace svc

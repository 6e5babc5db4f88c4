// A native advert: its parts (icon, AdChoices mark, headline, body, call to action) for the game
// to lay out itself, and the views the game registers so that the network sees impressions and
// clicks; AdLoader asks the network for one.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "services/ads/AdEvent.h"
#include "services/ads/AdTypes.h"

namespace eng {
class GameObject;
class Texture;
}  // namespace eng

namespace svc {

class NativeAd : public std::enable_shared_from_this<NativeAd> {
  public:
    NativeAd(std::string unitId, int creative);
    ~NativeAd();
    NativeAd(const NativeAd&) = delete;
    NativeAd& operator=(const NativeAd&) = delete;

    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<AdValue> OnAdPaid;

    std::shared_ptr<eng::Texture> GetIconTexture() const { return icon_; }
    std::shared_ptr<eng::Texture> GetAdChoicesLogoTexture() const { return adChoices_; }
    std::string GetHeadlineText() const;
    std::string GetBodyText() const;
    std::string GetCallToActionText() const;

    /// Each returns false for a missing object. A registered view reports a press on it as a
    /// click; the first registered view records the impression.
    bool RegisterIconImageGameObject(eng::GameObject* view);
    bool RegisterAdChoicesLogoGameObject(eng::GameObject* view);
    bool RegisterHeadlineTextGameObject(eng::GameObject* view);
    bool RegisterCallToActionGameObject(eng::GameObject* view);
    /// Returns how many of the objects were registered.
    int RegisterBodyTextGameObjects(const std::vector<eng::GameObject*>& views);
    int registeredViews() const { return static_cast<int>(views_.size()); }
    void Destroy();

  private:
    bool Register(eng::GameObject* view, const char* role);
    std::string unitId_;
    int creative_;
    int unit_ = 0;
    bool impression_ = false, destroyed_ = false;
    std::shared_ptr<eng::Texture> icon_, adChoices_;
    std::vector<int64_t> views_;
};

class AdLoader {
  public:
    explicit AdLoader(std::string unitId) : unitId_(std::move(unitId)) {}
    AdEvent<std::shared_ptr<NativeAd>> OnNativeAdLoaded;
    AdEvent<LoadAdError> OnAdFailedToLoad;
    /// Asks for one native advert; the answer comes on the main thread. The loader must live
    /// until then.
    void LoadAd(const AdRequest& request);
    ~AdLoader();

  private:
    std::string unitId_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace svc

// The native placement: one advert requested when its scene starts, laid out in the game's own
// panel (icon, AdChoices mark, headline, body, call to action) once it has loaded.
#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace svc {
class AdLoader;
class NativeAd;
}  // namespace svc

namespace eng {
class RawImage;
class Text;
}  // namespace eng

namespace trayek {

class NativeAds : public eng::Component {
  public:
    eng::GameObject* adNativePanel = nullptr;
    eng::RawImage* adIcon = nullptr;
    eng::RawImage* adChoices = nullptr;
    eng::Text* adHeadline = nullptr;
    eng::Text* adDescription = nullptr;
    eng::Text* adCallToAction = nullptr;
    bool nativeAdLoaded = false;
    std::shared_ptr<svc::NativeAd> nativeAd;

    void Awake() override;
    void Start() override;
    /// The panel is filled here, never from the network's answer.
    void Update() override;
    void RequestNativeAd();
    /// The panel's menu button: back to the menu through the loading flow.
    void TombolMenu();

    static void Register();

  private:
    std::shared_ptr<svc::AdLoader> loader_;
};

}  // namespace trayek

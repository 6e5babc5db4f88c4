// The interstitial placement: loaded at start and after every close, shown by the loading flow.
#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace svc {
class InterstitialAd;
}

namespace trayek {

class Interstitial : public eng::Component {
  public:
    std::shared_ptr<svc::InterstitialAd> _interstitialAd;

    void Start() override;
    void LoadAd();
    void DestroyAd();
    void ShowAd();

    static void Register();
};

}  // namespace trayek

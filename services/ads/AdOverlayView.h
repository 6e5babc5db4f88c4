// A full-screen advert on the screen: a house advert over the whole game with its countdown,
// its call-to-action and its close button. It counts real time, so a paused game still plays it.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "services/ads/AdTypes.h"

namespace eng {
class Text;
}

namespace svc {

struct HouseAd;

class AdOverlayView : public eng::Component {
  public:
    struct Options {
        AdFormat format = AdFormat::Interstitial;
        float seconds = 5.0f;        ///< the countdown
        bool closeWhenDone = false;  ///< close by itself when the countdown ends
        bool testAd = false;         ///< label it as a test advert
        int creative = 0;            ///< which house advert
    };
    struct Handlers {
        std::function<void()> clicked;    ///< the call-to-action was pressed
        std::function<void()> completed;  ///< the countdown ran out: watched to the end
        std::function<void()> closed;     ///< the close button (or the end, headless)
    };

    /// Puts an advert on the screen, above everything, in the scene kept across loads.
    static AdOverlayView* Open(const Options& options, Handlers handlers);

    /// Takes the advert off the screen and reports it closed (once).
    void Close();
    /// Takes it off without reporting (the advert was destroyed while on the screen).
    void Dismiss();
    float remaining() const { return remaining_; }
    bool completed() const { return completed_; }

    void Update() override;

  private:
    void Build(const HouseAd& ad);
    void RefreshCountdown();

    Options options_;
    Handlers handlers_;
    float remaining_ = 0.0f;
    bool completed_ = false;
    bool closed_ = false;
    eng::Text* countdown_ = nullptr;
    eng::GameObject* closeButton_ = nullptr;
};

}  // namespace svc

// Interstitial and app-open adverts can be closed once their countdown ends; a rewarded advert
// can be closed at any time, but only one watched to the end has earned its reward.
#include "services/ads/AdOverlayView.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "services/ads/AdCanvas.h"
#include "services/ads/HouseAds.h"

namespace svc {
namespace {
// Puts an advert on its own canvas over the game and runs it until it closes. Open stores the
// options and handlers, Build lays out the backdrop, card and buttons, and Update counts the
// remaining time down frame by frame. The flags completed_ and closed_ go from false to true and
// never back, so the owner hears of completion and of closing at most once each. Close reports to
// the owner, while Dismiss ends the advert silently.
constexpr int kOverlayOrder = 1000;  // above every game canvas
}

AdOverlayView* AdOverlayView::Open(const Options& options, Handlers handlers) {
    eng::GameObject* root = AdCanvas::Create("AdOverlay", kOverlayOrder);
    auto* view = root->AddComponent<AdOverlayView>();
    view->options_ = options;
    view->handlers_ = std::move(handlers);
    // Must be set before Build, which reads it to choose whether the close button starts active. A
    // negative length counts as 0.
    view->remaining_ = std::max(options.seconds, 0.0f);
    view->Build(HouseAds::At(options.creative));
    return view;
}

void AdOverlayView::Build(const HouseAd& ad) {
    eng::GameObject* root = &gameObject();
    // The backdrop catches every pointer: nothing of the game under the advert can be pressed.
    AdCanvas::Fill(AdCanvas::Stretch("Latar", root), {0.0f, 0.0f, 0.0f, 0.92f}, true);
    eng::GameObject* card = AdCanvas::Rect("Iklan", root, {0.5f, 0.5f}, {0, -10}, {960, 540});
    AdCanvas::Fill(card, ad.background, true);
    AdCanvas::Fill(AdCanvas::Rect("Garis", card, {0.5f, 1.0f}, {0, 0}, {960, 14}), ad.accent,
                   false);
    AdCanvas::Label(AdCanvas::Rect("Judul", card, {0.5f, 0.5f}, {0, 120}, {860, 90}), ad.headline,
                    52, eng::Color(1.0f));
    AdCanvas::Label(AdCanvas::Rect("Isi", card, {0.5f, 0.5f}, {0, 10}, {820, 110}), ad.body, 28,
                    {0.86f, 0.9f, 0.95f, 1.0f});
    AdCanvas::Button("Aksi", card, {0.5f, 0.0f}, {0, 50}, {360, 84}, ad.accent, ad.callToAction,
                     [this] {
                         // A press that arrives after Close or Dismiss is dropped. The press
                         // itself leaves the advert open.
                         if (!closed_ && handlers_.clicked) handlers_.clicked();
                     });
    const char* label = options_.testAd ? "Iklan Uji" : "Iklan";
    AdCanvas::Label(AdCanvas::Rect("Label", root, {0.0f, 1.0f}, {24, -18}, {240, 40}), label, 22,
                    {1.0f, 0.85f, 0.3f, 1.0f}, eng::TextAnchor::MiddleLeft);
    countdown_ =
        AdCanvas::Label(AdCanvas::Rect("Hitung", root, {1.0f, 1.0f}, {-110, -18}, {360, 40}), "",
                        22, eng::Color(1.0f), eng::TextAnchor::MiddleRight);
    closeButton_ = AdCanvas::Button("Tutup", root, {1.0f, 1.0f}, {-20, -12}, {64, 52},
                                    {0.25f, 0.25f, 0.28f, 1.0f}, "X", [this] { Close(); });
    // An interstitial of 5 seconds starts without its close button and gets it from Update; one of
    // 0 seconds has it from the start.
    closeButton_->SetActive(options_.format == AdFormat::Rewarded || remaining_ <= 0.0f);
    RefreshCountdown();
}

void AdOverlayView::RefreshCountdown() {
    if (!countdown_) return;
    // Rounds up, so 4.2 seconds left reads as 5 and the last fraction of a second still reads as
    // 1.
    int left = static_cast<int>(std::ceil(remaining_));
    if (completed_)
        countdown_->text = options_.format == AdFormat::Rewarded ? "Hadiah didapat" : "";
    else if (options_.format == AdFormat::Rewarded)
        countdown_->text = "Hadiah dalam " + std::to_string(left) + " d";
    else
        countdown_->text = "Tutup dalam " + std::to_string(left) + " d";
}

void AdOverlayView::Update() {
    if (closed_) return;
    if (!completed_) {
        remaining_ -= eng::Time::unscaledDeltaTime();
        if (remaining_ <= 0.0f) {
            remaining_ = 0.0f;
            // Keeps later frames out of this block, so completion is reported once, and before the
            // closing that closeWhenDone triggers below.
            completed_ = true;
            if (closeButton_) closeButton_->SetActive(true);
            if (handlers_.completed) handlers_.completed();
        }
        RefreshCountdown();
        if (completed_ && options_.closeWhenDone) Close();
    }
}

void AdOverlayView::Close() {
    if (closed_) return;
    // Set before the handler runs, so a Close or Dismiss called from inside it returns at once.
    closed_ = true;
    eng::Destroy(&gameObject());
    if (handlers_.closed) handlers_.closed();
}

void AdOverlayView::Dismiss() {
    if (closed_) return;
    closed_ = true;
    eng::Destroy(&gameObject());
}

}  // namespace svc

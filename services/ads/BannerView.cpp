// The banner's strip hangs from the top (or bottom) middle of the screen, in its own canvas kept
// across scene loads; it lets the game's controls beside it take their pointers.
#include "services/ads/BannerView.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "services/ads/AdCanvas.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/HouseAds.h"

namespace svc {

/// The banner on the screen; pressing it is a click.
class BannerStrip : public eng::Component {};

namespace {
constexpr int kBannerOrder = 900;  // above the game, below full-screen adverts
}

// The inspector's entry lives as long as this object: added here, removed in the destructor, with
// only its state changing in between.
BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {
    unit_ = AdNetwork::AddUnit(AdFormat::Banner, unitId_, "created");
}

BannerView::~BannerView() {
    if (BannerStrip* s = strip_.get()) eng::Destroy(&s->gameObject());
    AdNetwork::RemoveUnit(unit_);
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
    if (destroyed_) return;
    // The delayed answers hold the banner weakly, so a pending load doesn't keep it alive. This
    // needs a banner owned by a shared_ptr; without one the weak pointer is empty and the answers
    // are dropped.
    std::weak_ptr<BannerView> self = weak_from_this();
    if (unitId_.empty()) {
        AdNetwork::CountCall();
        AdNetwork::Post(0.0f, [self] {
            auto b = self.lock();
            if (!b || b->destroyed_) return;
            LoadAdError error;
            error.code = 1;
            error.message = "Invalid request: the ad unit id is empty.";
            b->OnBannerAdLoadFailed.Raise(error);
        });
        return;
    }
    AdNetwork::SetState(unit_, "loading");
    // Taken when the load is asked for, not when it is answered, so scripted outcomes go to loads
    // in the order of the LoadAd calls.
    LoadOutcome outcome = AdNetwork::NextOutcome(AdFormat::Banner);
    AdNetwork::Post(AdNetwork::settings().loadDelay, [self, outcome] {
        auto b = self.lock();
        // The banner may have been freed or destroyed during the delay; then nobody is told.
        if (!b || b->destroyed_) return;
        if (outcome.kind != LoadOutcome::Kind::Fill) {
            LoadAdError error;
            // Code 3 means no fill and 2 a network error; an empty unit id gives 1 above.
            error.code = outcome.kind == LoadOutcome::Kind::NoFill ? 3 : 2;
            error.message = outcome.kind == LoadOutcome::Kind::NoFill
                                ? "No fill."
                                : (outcome.message.empty() ? "Network error." : outcome.message);
            AdNetwork::SetState(b->unit_, "failed to load");
            b->OnBannerAdLoadFailed.Raise(error);
            return;
        }
        b->loaded_ = true;
        b->creative_ = AdNetwork::NextCreative();
        AdNetwork::SetState(b->unit_, "loaded");
        b->OnBannerAdLoaded.Raise();
        // Checked after the event, so a handler that calls Hide keeps the strip off the screen. A
        // hidden banner waits for Show.
        if (!b->hidden_) b->PutOnScreen();
    });
}

void BannerView::PutOnScreen() {
    // Lets Show and a finished load both call this in either order: whichever comes when the
    // advert is loaded builds the strip, and a second call does nothing.
    if (strip_.get() || destroyed_ || !loaded_) return;
    const HouseAd& ad = HouseAds::At(creative_);
    eng::GameObject* canvas = AdCanvas::Create("AdBanner", kBannerOrder);
    eng::Vec2 anchor = position_ == AdPosition::Top      ? eng::Vec2(0.5f, 1.0f)
                       : position_ == AdPosition::Bottom ? eng::Vec2(0.5f, 0.0f)
                                                         : eng::Vec2(0.5f, 0.5f);
    eng::Vec2 size(static_cast<float>(size_.width), static_cast<float>(size_.height));
    std::weak_ptr<BannerView> self = weak_from_this();
    eng::GameObject* strip =
        AdCanvas::Button("Banner", canvas, anchor, {0, 0}, size, ad.background, "", [self] {
            if (auto b = self.lock()) b->OnAdClicked.Raise();
        });
    // A third of the height, but at least 12: a height of 50 gives 16, and 32 would give 10 and so
    // gets 12.
    AdCanvas::Label(AdCanvas::Rect("Judul", strip, {0.5f, 0.5f}, {0, 0}, size), ad.headline,
                    std::max(12, size_.height / 3), ad.accent);
    strip_ = eng::Ref<BannerStrip>(canvas->AddComponent<BannerStrip>());
    AdNetwork::SetState(unit_, "showing");
    // Posted so that the events come after the call that showed the banner has returned. They
    // belong to the strip just built, so Hide followed by Show raises them again.
    AdNetwork::Post(0.0f, [self] {
        auto b = self.lock();
        if (!b || b->destroyed_) return;
        b->OnAdImpressionRecorded.Raise();
        AdValue value;
        value.valueMicros = 500;
        b->OnAdPaid.Raise(value);
    });
}

void BannerView::Show() {
    hidden_ = false;
    PutOnScreen();
}

void BannerView::Hide() {
    hidden_ = true;
    if (BannerStrip* s = strip_.get()) eng::Destroy(&s->gameObject());
    // Cleared at once, because PutOnScreen refuses to build while a strip is held and a Show may
    // follow directly.
    strip_ = {};
    if (!destroyed_) AdNetwork::SetState(unit_, loaded_ ? "hidden" : "created");
}

void BannerView::Destroy() {
    if (destroyed_) return;
    // Must come before destroyed_ is set, since Hide updates the state only for a live banner; the
    // final state is then written below.
    Hide();
    destroyed_ = true;
    AdNetwork::SetState(unit_, "destroyed");
}

bool BannerView::visible() const {
    return strip_.get() != nullptr;
}

}  // namespace svc

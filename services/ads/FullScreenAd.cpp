// A full-screen advert shows once: after it closes it can no longer be shown, and the game loads
// the next one.
#include "services/ads/FullScreenAd.h"

#include "engine/core/Engine.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/AdOverlayView.h"

namespace svc {
namespace {

// What one impression of each format earns on the local network, in micros of a dollar.
long long ValueMicros(AdFormat format) {
    // A million micros make one dollar, so a rewarded impression at 12000 earns 0.012 dollars.
    // Banner and native fall to the default.
    switch (format) {
        case AdFormat::Rewarded:
            return 12000;
        case AdFormat::Interstitial:
            return 6000;
        case AdFormat::AppOpen:
            return 4000;
        default:
            return 500;
    }
}

}  // namespace

// Registered as loaded from the start, because Answer builds the handle only after the network has
// filled.
FullScreenAd::FullScreenAd(AdFormat format, std::string unitId)
    : format_(format), unitId_(std::move(unitId)) {
    unit_ = AdNetwork::AddUnit(format_, unitId_, "loaded");
}

FullScreenAd::~FullScreenAd() {
    // An advert freed while on the screen leaves the screen free for the next one.
    if (AdOverlayView* v = overlay_.get()) {
        v->Dismiss();
        AdNetwork::SetFullScreenShowing(false);
    }
    AdNetwork::RemoveUnit(unit_);
}

bool FullScreenAd::CanShowAd() const {
    return !destroyed_ && !shown_ && !AdNetwork::fullScreenShowing();
}

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    // Besides blocking another show, this silences events and the completion callback that are
    // already queued, as they test the flag when they run.
    destroyed_ = true;
    if (AdOverlayView* v = overlay_.get()) {
        v->Dismiss();
        AdNetwork::SetFullScreenShowing(false);
    }
    AdNetwork::SetState(unit_, "destroyed");
}

std::string FullScreenAd::GetResponseInfo() const {
    return "{ \"network\": \"LocalAdNetwork\", \"adUnitId\": \"" + unitId_ + "\" }";
}

float FullScreenAd::remainingSeconds() const {
    const AdOverlayView* v = overlay_.get();
    return v ? v->remaining() : 0.0f;
}

void FullScreenAd::MarkLoaded() {
    AdNetwork::SetState(unit_, "loaded");
}

void FullScreenAd::ShowFullScreen(std::function<void()> completed) {
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    AdNetwork::CountCall();
    // Raises one of the advert's events through the scheduler, never inside the calling code. The
    // arguments are copied and the advert is held weakly, so an advert freed or destroyed before
    // the event is due raises nothing.
    auto raise = [self](auto member, auto... args) {
        AdNetwork::Post(0.0f, [self, member, args...] {
            if (auto ad = self.lock(); ad && !ad->destroyed_) (ad.get()->*member).Raise(args...);
        });
    };
    // The order matters: a scripted failure is taken only when the advert could otherwise be
    // shown, so a refused show leaves it for the next one.
    if (!CanShowAd() || AdNetwork::TakeShowFailure(format_)) {
        // Being shown already outranks the other reasons: a second show gives code 3 even if
        // another advert covers the screen, while the remaining cases share code 1.
        AdError error{shown_ ? 3 : 1,
                      shown_ ? "The ad has already been shown."
                             : (destroyed_ ? "The ad has been destroyed."
                                           : (AdNetwork::fullScreenShowing()
                                                  ? "Another ad is being shown."
                                                  : "The ad could not be presented.")),
                      "local-ads"};
        AdNetwork::SetState(unit_, "failed to show");
        raise(&FullScreenAd::OnAdFullScreenContentFailed, error);
        return;
    }
    // Both flags are set before the overlay opens, so CanShowAd is already false for this advert
    // and for the others.
    shown_ = true;
    AdNetwork::SetFullScreenShowing(true);
    AdNetwork::SetState(unit_, "showing");

    const NetworkSettings& n = AdNetwork::settings();
    AdOverlayView::Options options;
    options.format = format_;
    options.seconds = format_ == AdFormat::Rewarded ? n.rewardedSeconds : n.fullScreenSeconds;
    // Nobody can press the close button in a headless run, so the overlay may close itself there;
    // with a window it waits for the player.
    options.closeWhenDone = n.closeWhenDoneHeadless && eng::Engine::Current().config().headless;
    options.testAd = AdNetwork::IsTestDevice();
    options.creative = AdNetwork::NextCreative();
    AdOverlayView::Handlers handlers;
    handlers.clicked = [raise] { raise(&FullScreenAd::OnAdClicked); };
    // Holds the advert weakly like the events do; destroying it before the posted call runs means
    // the completion callback is skipped.
    handlers.completed = [self, completed = std::move(completed)] {
        AdNetwork::Post(0.0f, [self, completed] {
            if (auto ad = self.lock(); ad && !ad->destroyed_ && completed) completed();
        });
    };
    handlers.closed = [self, raise] {
        // The screen is freed at once but the closed event is posted, so a handler of that event
        // can already show the next advert. It is freed even if this advert is gone.
        AdNetwork::SetFullScreenShowing(false);
        if (auto ad = self.lock()) AdNetwork::SetState(ad->unit_, "closed");
        raise(&FullScreenAd::OnAdFullScreenContentClosed);
    };
    overlay_ = eng::Ref<AdOverlayView>(AdOverlayView::Open(options, std::move(handlers)));

    raise(&FullScreenAd::OnAdFullScreenContentOpened);
    raise(&FullScreenAd::OnAdImpressionRecorded);
    AdValue value;
    value.valueMicros = ValueMicros(format_);
    raise(&FullScreenAd::OnAdPaid, value);
}

// Gives every load exactly one answer through done: an advert with a null error, or a null advert
// with an error. The error is a local of the posted call, so its pointer is valid only while done
// runs.
void FullScreenAd::Answer(
    AdFormat format, const std::string& unitId, std::function<std::shared_ptr<FullScreenAd>()> make,
    std::function<void(std::shared_ptr<FullScreenAd>, const LoadAdError*)> done) {
    if (unitId.empty()) {
        AdNetwork::CountCall();
        AdNetwork::Post(0.0f, [done] {
            LoadAdError error;
            error.code = 1;
            error.message = "Invalid request: the ad unit id is empty.";
            done(nullptr, &error);
        });
        return;
    }
    // A placeholder entry for the inspector while the load is pending. It is removed before the
    // answer, and on a fill the new advert adds its own.
    int pending = AdNetwork::AddUnit(format, unitId, "loading");
    // Decided at the call, so overlapping loads take scripted outcomes in the order they were
    // asked.
    LoadOutcome outcome = AdNetwork::NextOutcome(format);
    AdNetwork::Post(AdNetwork::settings().loadDelay, [=] {
        AdNetwork::RemoveUnit(pending);
        if (outcome.kind == LoadOutcome::Kind::Fill) {
            std::shared_ptr<FullScreenAd> ad = make();
            ad->MarkLoaded();
            done(ad, nullptr);
            return;
        }
        LoadAdError error;
        if (outcome.kind == LoadOutcome::Kind::NoFill) {
            error.code = 3;
            error.message = "No fill.";
        } else {
            error.code = 2;
            error.message = outcome.message.empty() ? "Network error." : outcome.message;
        }
        done(nullptr, &error);
    });
}

}  // namespace svc

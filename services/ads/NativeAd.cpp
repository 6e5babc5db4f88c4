// Clicks on a registered view reach the advert through a button on that view: an object that
// already has one keeps it and gains a listener.
#include "services/ads/NativeAd.h"

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/HouseAds.h"

namespace svc {

// Holds one house advert for the game to lay out and turns presses on its registered views into
// advert events; the loader below creates such adverts from the network's outcomes. The creative
// index picks the texts and pictures, while the unit number ties the object to its record in
// AdNetwork from construction to destruction. Work that may run later holds only weak references
// and checks them first, so it does nothing once the advert or the loader is gone.
NativeAd::NativeAd(std::string unitId, int creative)
    : unitId_(std::move(unitId)), creative_(creative) {
    const HouseAd& ad = HouseAds::At(creative_);
    icon_ = HouseAds::Icon(ad);
    adChoices_ = HouseAds::AdChoicesLogo();
    unit_ = AdNetwork::AddUnit(AdFormat::Native, unitId_, "loaded");
}

NativeAd::~NativeAd() {
    AdNetwork::RemoveUnit(unit_);
}

std::string NativeAd::GetHeadlineText() const {
    return HouseAds::At(creative_).headline;
}
std::string NativeAd::GetBodyText() const {
    return HouseAds::At(creative_).body;
}
std::string NativeAd::GetCallToActionText() const {
    return HouseAds::At(creative_).callToAction;
}

// Adds a listener and a stored id on each successful call, even for a view registered before. The
// advert must be owned by a shared_ptr, or the weak reference taken here is empty and neither
// clicks nor the impression are raised.
bool NativeAd::Register(eng::GameObject* view, const char* /*role*/) {
    if (!view || destroyed_) return false;
    views_.push_back(view->GetInstanceID());
    auto* button = view->GetComponent<eng::Button>();
    if (!button) button = view->AddComponent<eng::Button>();
    // Weak because the button may outlive the advert; a strong reference in the listener would
    // keep the advert alive for as long as the button.
    std::weak_ptr<NativeAd> self = weak_from_this();
    button->onClick.AddListener([self] {
        if (auto ad = self.lock(); ad && !ad->destroyed_) ad->OnAdClicked.Raise();
    });
    // Recorded once per advert: registering five views gives five listeners but one impression and
    // one paid event.
    if (!impression_) {
        impression_ = true;
        AdNetwork::SetState(unit_, "showing");
        AdNetwork::Post(0.0f, [self] {
            // The locked pointer keeps the advert alive through both events, even if a handler
            // drops the last other reference to it.
            auto ad = self.lock();
            if (!ad || ad->destroyed_) return;
            ad->OnAdImpressionRecorded.Raise();
            AdValue value;
            value.valueMicros = 800;
            ad->OnAdPaid.Raise(value);
        });
    }
    return true;
}

bool NativeAd::RegisterIconImageGameObject(eng::GameObject* view) {
    return Register(view, "icon");
}
bool NativeAd::RegisterAdChoicesLogoGameObject(eng::GameObject* view) {
    return Register(view, "adchoices");
}
bool NativeAd::RegisterHeadlineTextGameObject(eng::GameObject* view) {
    return Register(view, "headline");
}
bool NativeAd::RegisterCallToActionGameObject(eng::GameObject* view) {
    return Register(view, "call to action");
}
int NativeAd::RegisterBodyTextGameObjects(const std::vector<eng::GameObject*>& views) {
    int n = 0;
    // Missing objects are skipped without stopping the loop: two live objects with a null between
    // them give 2. After Destroy the result is 0.
    for (eng::GameObject* v : views) n += Register(v, "body") ? 1 : 0;
    return n;
}

// Silences the advert without freeing it: the listeners stay on their buttons but find the flag
// set. The unit's record stays, marked as destroyed, until the destructor removes it.
void NativeAd::Destroy() {
    destroyed_ = true;
    AdNetwork::SetState(unit_, "destroyed");
}

AdLoader::~AdLoader() {
    *alive_ = false;
}

void AdLoader::LoadAd(const AdRequest& /*request*/) {
    std::weak_ptr<bool> alive = alive_;
    std::string unit = unitId_;
    auto answer = [this, alive, unit](LoadOutcome outcome) {
        auto live = alive.lock();
        // The answer holds a plain `this`, so no member may be touched before this check has shown
        // that the loader still exists.
        if (!live || !*live) return;
        if (outcome.kind == LoadOutcome::Kind::Fill) {
            OnNativeAdLoaded.Raise(std::make_shared<NativeAd>(unit, AdNetwork::NextCreative()));
            return;
        }
        LoadAdError error;
        // No fill gives code 3 and every other failure code 1. An empty unit id therefore arrives
        // as code 1 with its own message, not the \"Network error.\" fallback.
        error.code = outcome.kind == LoadOutcome::Kind::NoFill ? 3 : 1;
        error.message = outcome.kind == LoadOutcome::Kind::NoFill
                            ? "No fill."
                            : (outcome.message.empty() ? "Network error." : outcome.message);
        OnAdFailedToLoad.Raise(error);
    };
    if (unit.empty()) {
        AdNetwork::CountCall();
        AdNetwork::Post(0.0f, [answer] {
            answer({LoadOutcome::Kind::Error, "Invalid request: the ad unit id is empty."});
        });
        return;
    }
    // The outcome is drawn at the time of the call and carried through the delay, whereas the
    // creative is taken only on delivery and only for a fill.
    LoadOutcome outcome = AdNetwork::NextOutcome(AdFormat::Native);
    AdNetwork::Post(AdNetwork::settings().loadDelay, [answer, outcome] { answer(outcome); });
}

}  // namespace svc

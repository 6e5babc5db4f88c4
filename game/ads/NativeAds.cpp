// NativeAds: the answer only stores the advert and raises a flag.
#include "game/ads/NativeAds.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/Config.h"
#include "game/common/SceneLoading.h"
#include "services/ads/MobileAds.h"
#include "services/ads/NativeAd.h"

namespace trayek {

// Requests one native advert and lays it out in the scene's own widgets. The panel is hidden in
// Awake, and Start requests the advert once the SDK is initialized. The load callback only stores
// the advert and sets nativeAdLoaded; the next Update picks that up, fills the widgets and reveals
// the panel. Widgets left unassigned in the scene are skipped.
void NativeAds::Awake() {
    if (adNativePanel) adNativePanel->SetActive(false);
}

void NativeAds::Start() {
    eng::Ref<NativeAds> self(this);
    svc::MobileAds::Initialize([self](const svc::InitializationStatus*) {
        if (NativeAds* me = self.get()) me->RequestNativeAd();
    });
}

void NativeAds::RequestNativeAd() {
    // The loader is held in a member, so it outlives this call while the request is pending. A
    // further request replaces it.
    loader_ = std::make_shared<svc::AdLoader>(Config::Current().NativeAd);
    eng::Ref<NativeAds> self(this);
    loader_->OnAdFailedToLoad +=
        [](svc::LoadAdError e) { eng::Log::Info("Native ad failed to load: " + e.message); };
    loader_->OnNativeAdLoaded += [self](std::shared_ptr<svc::NativeAd> ad) {
        eng::Log::Info("Native ad Online loaded.");
        if (NativeAds* me = self.get()) {
            // The advert is stored before the flag is raised, so whoever sees the flag set by this
            // callback also finds the advert.
            me->nativeAd = std::move(ad);
            me->nativeAdLoaded = true;
        }
    };
    loader_->LoadAd(svc::AdRequest{});
}

void NativeAds::Update() {
    // The flag is also a reflected field and may be set without an advert, hence the second test.
    if (!nativeAdLoaded || !nativeAd) return;
    // Clearing the flag makes the filling run once per loaded advert instead of every frame.
    nativeAdLoaded = false;
    if (adIcon) adIcon->texture = nativeAd->GetIconTexture();
    if (adChoices) adChoices->texture = nativeAd->GetAdChoicesLogoTexture();
    if (adHeadline) adHeadline->text = nativeAd->GetHeadlineText();
    if (adDescription) adDescription->text = nativeAd->GetBodyText();
    if (adCallToAction) adCallToAction->text = nativeAd->GetCallToActionText();
    // Generic because it serves both image and text widgets; an unassigned widget gives a null
    // object, which is passed on to the registration calls.
    auto view = [](auto* c) { return c ? &c->gameObject() : nullptr; };
    nativeAd->RegisterIconImageGameObject(view(adIcon));
    nativeAd->RegisterAdChoicesLogoGameObject(view(adChoices));
    nativeAd->RegisterHeadlineTextGameObject(view(adHeadline));
    nativeAd->RegisterCallToActionGameObject(view(adCallToAction));
    nativeAd->RegisterBodyTextGameObjects({view(adDescription)});
    // The panel is revealed last, when its contents and registered views are already in place.
    if (adNativePanel) adNativePanel->SetActive(true);
}

void NativeAds::TombolMenu() {
    SceneLoading::LoadMenu();
}

void NativeAds::Register() {
    eng::Reflect<NativeAds>("NativeAds")
        .Field("adNativePanel", &NativeAds::adNativePanel)
        .Field("adIcon", &NativeAds::adIcon)
        .Field("adChoices", &NativeAds::adChoices)
        .Field("adHeadline", &NativeAds::adHeadline)
        .Field("adDescription", &NativeAds::adDescription)
        .Field("adCallToAction", &NativeAds::adCallToAction)
        .Field("nativeAdLoaded", &NativeAds::nativeAdLoaded)
        .Method("RequestNativeAd", &NativeAds::RequestNativeAd)
        .Method("TombolMenu", &NativeAds::TombolMenu);
}

}  // namespace trayek

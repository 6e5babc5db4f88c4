// LoadingManager: scene loads, the boot screen, fades and the banner's timing.
#include "game/frontend/LoadingManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AppOpen.h"
#include "game/ads/BannerAds.h"
#include "game/ads/Interstitial.h"
#include "game/common/SceneNames.h"
#include "game/common/ScreenFade.h"

namespace trayek {
namespace {

// Moves the game between menu and driving scene through routines that share a few members. Awake
// claims Instance and installs the object in SceneLoading; Start then runs either the boot fill
// or, without adverts, a plain fade. LoadPlay and LoadMenu both pass BeginLoad, which holds
// loading_ until the move is over. For the drive, LoadScenePlay only feeds ActualLoadPercentage,
// while Update calls LoadingUpdate to smooth the circle and finish the move; LoadSceneMenu
// finishes its own.
constexpr float kFadeInSpeed = 1.0f;
// Half the normal speed: going from alpha 1 to 0 at 0.5 per second takes two seconds, so the
// banner, asked for after kBannerDelay, comes while the screen is still clearing.
constexpr float kBootFadeOutSpeed = 0.5f;
constexpr float kBannerDelay = 0.5f;

// Tests from the highest limit down, so the first match wins: 33 gives "Loading...", 34
// "Preparing...", 68 "Please wait..." and 98 "Complete".
const char* StatusFor(int p) {
    if (p >= 98) return "Complete";
    if (p >= 68) return "Please wait...";
    if (p >= 34) return "Preparing...";
    return "Loading...";
}

}  // namespace

LoadingManager* LoadingManager::Instance = nullptr;

void LoadingManager::Awake() {
    if (Instance && Instance != this) {
        // The menu scene was loaded again: its copy of the manager takes no part. Switched off
        // first, so that nothing below it starts before it goes at the end of the frame.
        gameObject().SetActive(false);
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    SceneLoading::Install(this);
    eng::DontDestroyOnLoad(&gameObject());
}

void LoadingManager::OnDestroy() {
    // A duplicate that Awake turned away also ends here; without this test it would clear Instance
    // and uninstall the manager still in use.
    if (Instance != this) return;
    Instance = nullptr;
    SceneLoading::Uninstall(this);
}

void LoadingManager::Start() {
    if (Instance != this) return;
    if (AdsHolder) {
        // Looked up even when setupAds is set, so these pointers may be non-null in a run without
        // adverts. That is why the advert calls below test adsOn() and not just the pointer.
        appOpen = AdsHolder->GetComponent<AppOpen>();
        bannerAds = AdsHolder->GetComponent<BannerAds>();
        interstitial = AdsHolder->GetComponent<Interstitial>();
    }
    if (setupAds) {
        if (AdsHolder) AdsHolder->SetActive(false);
        ShowPanel(false);
        StartRoutine(ScreenFadeOut(1.0f));
        return;
    }
    if (AdsHolder) AdsHolder->SetActive(true);
    StartRoutine(LoadAppOpenAds());
}

void LoadingManager::ShowPanel(bool on) {
    if (LoadingPanel) LoadingPanel->SetActive(on);
}

// ------------------------------------------------------------------ the boot screen

eng::Routine LoadingManager::LoadAppOpenAds() {
    float elapsed = 0.0f;
    // The fill runs from the circle's authored amount to 1. With a start of 0.2 and 8 seconds, 2
    // seconds in gives 0.2 + 0.25 * 0.8 = 0.4, shown as 40%.
    const float start = circle ? circle->fillAmount() : 0.0f;
    const float target = 1.0f;
    StartRoutine(ScreenFadeOut(1.0f));
    ShowPanel(true);
    while (elapsed < fillDuration) {
        float fill = start + std::clamp(elapsed / fillDuration, 0.0f, 1.0f) * (target - start);
        if (circle) circle->SetFillAmount(fill);
        elapsed += eng::Time::deltaTime();
        int p = static_cast<int>((circle ? circle->fillAmount() : fill) * 100.0f);
        if (loadingInfo && p > 0) loadingInfo->text = StatusFor(p);
        if (percent) percent->text = std::to_string(p) + "%";
        co_await eng::NextFrame();
    }
    // The loop ends before it draws a fill for the full duration, so the last step to 1 is made
    // here.
    if (circle) circle->SetFillAmount(target);
    eng::Log::Info("Komplit");
    // Asked for whatever its flag says: the boot screen always ends with the app-open advert.
    if (appOpen) appOpen->ShowAppOpenAd();
    ShowPanel(false);
    StartRoutine(ScreenFadeOut(kBootFadeOutSpeed));
    co_await eng::WaitSeconds(kBannerDelay);
    eng::Log::Info("Komplit 2");
    if (bannerAds) bannerAds->RequestBanner();
}

// ------------------------------------------------------------------ the driving scene

bool LoadingManager::BeginLoad(const char* scene) {
    if (loading_) {
        eng::Log::Info(std::string("LoadingManager: a scene is already loading; \"") + scene +
                       "\" is not loaded again");
        return false;
    }
    // Each path that ends a load must clear this flag again, including the early exits without a
    // scene manager; otherwise all later loads are refused.
    loading_ = true;
    return true;
}

void LoadingManager::LoadPlay() {
    if (BeginLoad(SceneNames::Play)) StartRoutine(LoadScenePlay());
}

eng::Routine LoadingManager::LoadScenePlay() {
    // The manager outlives its scenes, so values of the previous drive are still here. An old
    // m_Time of 1 or more would make the circle skip its smoothing.
    ActualLoadPercentage = 0.0f;
    CurrentLerpPercentage = 0.0f;
    m_Time = 0.0f;
    if (adsOn()) HideAds();
    eng::SceneManager* scenes = eng::SceneManager::Instance();
    if (!scenes) {
        loading_ = false;
        co_return;
    }
    playLoad_ = scenes->LoadAsync(SceneNames::Play, eng::LoadSceneMode::Single);
    playLoad_->allowSceneActivation = true;
    prossesLoading = true;
    ShowPanel(true);
    std::shared_ptr<eng::AsyncOperation> load = playLoad_;
    while (true) {
        if (load->isDone()) {
            // Set to exactly 100 because LoadingUpdate compares with == to detect the end.
            // loading_ stays set here; LoadingUpdate clears it once the circle is full.
            ActualLoadPercentage = 100.0f;
            co_return;
        }
        ActualLoadPercentage = load->progress() * 100.0f;
        co_await eng::NextFrame();
    }
}

void LoadingManager::Update() {
    if (prossesLoading) LoadingUpdate();
}

void LoadingManager::LoadingUpdate() {
    // The text shows the fill of the previous frame, as the circle was drawn then.
    int p =
        static_cast<int>((circle ? circle->fillAmount() : CurrentLerpPercentage / 100.0f) * 100.0f);
    if (percent) percent->text = std::to_string(p) + "%";
    m_Time += ProgressLerpSpeed * eng::Time::deltaTime();
    float t = std::clamp(m_Time, 0.0f, 1.0f);
    // The ramp t scales the real progress. At 0.5 per second, one second in with 90% loaded gives
    // 90 * 0.5 = 45. The circle can reach 100 only when t is clamped to 1 and the load is done, so
    // the panel stays for about two seconds even on a fast load.
    CurrentLerpPercentage = ActualLoadPercentage * t;
    if (circle) circle->SetFillAmount(CurrentLerpPercentage / 100.0f);
    if (CurrentLerpPercentage == 100.0f) {
        // Emptied now so that the next load does not open on a full circle.
        if (circle) circle->SetFillAmount(0.0f);
        if (percent) percent->text = "0%";
        prossesLoading = false;
        loading_ = false;
        ShowPanel(false);
        if (adsOn() && bannerAds) bannerAds->RequestBanner();
        StartRoutine(ScreenFadeOut(1.0f));
    }
}

// ------------------------------------------------------------------ back to the menu

void LoadingManager::LoadMenu() {
    if (BeginLoad(SceneNames::Menu)) StartRoutine(LoadSceneMenu());
}

eng::Routine LoadingManager::LoadSceneMenu() {
    eng::SceneManager* scenes = eng::SceneManager::Instance();
    if (!scenes) {
        loading_ = false;
        co_return;
    }
    // The load is started before the interstitial is asked for, so it is already under way when
    // the advert call is made.
    std::shared_ptr<eng::AsyncOperation> load =
        scenes->LoadAsync(SceneNames::Menu, eng::LoadSceneMode::Single);
    if (adsOn()) {
        HideAds();
        if (interstitial) interstitial->ShowAd();
    }
    StartRoutine(ScreenFadeIn(kFadeInSpeed));
    while (!load->isDone()) co_await eng::NextFrame();
    loading_ = false;
    StartRoutine(ScreenFadeOut(1.0f));
    if (adsOn() && bannerAds) bannerAds->RequestBanner();
}

// ------------------------------------------------------------------ fades

eng::Routine LoadingManager::ScreenFadeIn(float speed) {
    // Hands back the ScreenFade routine without being a coroutine itself; callers pass the result
    // to StartRoutine, which lets the fade run beside their own work.
    return ScreenFade::Cover(screenFade, speed, "LoadingManager");
}

eng::Routine LoadingManager::ScreenFadeOut(float speed) {
    return ScreenFade::Uncover(screenFade, speed, "LoadingManager");
}

// ------------------------------------------------------------------ adverts

void LoadingManager::ShowAds() {
    if (adsOn() && bannerAds) bannerAds->RequestBanner();
}

void LoadingManager::HideAds() {
    if (adsOn() && bannerAds) bannerAds->Hide();
}

void LoadingManager::ShowInterstitial() {
    if (adsOn() && interstitial) interstitial->ShowAd();
}

void LoadingManager::disableAppOpenAds() {
    // Changes only the placement's flag, without an adsOn() test. It does nothing until Start has
    // found the placement.
    if (appOpen) appOpen->ShowAppOpen = false;
}

void LoadingManager::enableAppOpenAds() {
    if (appOpen) appOpen->ShowAppOpen = true;
}

void LoadingManager::Register() {
    using L = LoadingManager;
    eng::Reflect<L>("LoadingManager")
        .Field("setupAds", &L::setupAds)
        .Field("AdsHolder", &L::AdsHolder)
        .Field("LoadingPanel", &L::LoadingPanel)
        .Field("circle", &L::circle)
        .Field("percent", &L::percent)
        .Field("loadingInfo", &L::loadingInfo)
        .Field("screenFade", &L::screenFade)
        .Field("fillDuration", &L::fillDuration)
        .Field("ProgressLerpSpeed", &L::ProgressLerpSpeed)
        .Field("ActualLoadPercentage", &L::ActualLoadPercentage)
        .Field("CurrentLerpPercentage", &L::CurrentLerpPercentage)
        .Field("m_Time", &L::m_Time)
        .Field("prossesLoading", &L::prossesLoading)
        .Method("LoadPlay", &L::LoadPlay)
        .Method("LoadMenu", &L::LoadMenu)
        .Method("ShowAds", &L::ShowAds)
        .Method("HideAds", &L::HideAds)
        .Method("ShowInterstitial", &L::ShowInterstitial)
        .Method("disableAppOpenAds", &L::disableAppOpenAds)
        .Method("enableAppOpenAds", &L::enableAppOpenAds);
}

}  // namespace trayek

// The loading manager: the one instance that lives for the whole run. It plays the boot screen
// with its timed circle and the app-open advert, loads the driving scene behind a smoothed
// progress circle, returns to the menu with an interstitial, runs the full-screen fades and
// times the banner around those moves. It serves the SceneLoading facade.
#pragma once
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "game/common/SceneLoading.h"

namespace eng {
class Text;
class UiImage;
}  // namespace eng

namespace trayek {

class AppOpen;
class BannerAds;
class Interstitial;

class LoadingManager : public eng::Component, public SceneFlow {
  public:
    /// The live instance, or null.
    static LoadingManager* Instance;

    // ---- set by the scene author ----
    /// True: the game runs without adverts (the holder is switched off, no advert call is made).
    bool setupAds = false;
    eng::GameObject* AdsHolder = nullptr;  // app-open, banner and interstitial placements
    eng::GameObject* LoadingPanel = nullptr;
    eng::UiImage* circle = nullptr;  // filled image, 0..1
    eng::Text* percent = nullptr;
    eng::Text* loadingInfo = nullptr;
    eng::UiImage* screenFade = nullptr;
    float fillDuration = 8.0f;       // seconds of the boot screen's timed fill
    float ProgressLerpSpeed = 0.5f;  // per second, of the driving-scene load's smoothing

    // ---- found at start / run-time state ----
    AppOpen* appOpen = nullptr;
    BannerAds* bannerAds = nullptr;
    Interstitial* interstitial = nullptr;
    float ActualLoadPercentage = 0.0f;
    float CurrentLerpPercentage = 0.0f;
    float m_Time = 0.0f;
    bool prossesLoading = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadPlay() override;
    void LoadMenu() override;
    eng::Routine LoadScenePlay();
    eng::Routine LoadSceneMenu();
    /// The boot screen: the timed fill with its status texts, then the app-open advert and the
    /// banner.
    eng::Routine LoadAppOpenAds();
    /// Covers the screen: the fade's alpha from 0 up to 1 at `speed` per second.
    eng::Routine ScreenFadeIn(float speed);
    /// Uncovers it: from 1 down to 0.
    eng::Routine ScreenFadeOut(float speed);
    /// The smoothed circle of the driving-scene load, once per frame while it shows.
    void LoadingUpdate();

    void ShowAds() override;
    void HideAds() override;
    void ShowInterstitial() override;
    void disableAppOpenAds() override;
    void enableAppOpenAds() override;
    bool adsOn() const { return !setupAds; }
    /// A scene load is running: LoadPlay and LoadMenu are ignored until it is over.
    bool loading() const override { return loading_; }

    static void Register();

  private:
    void ShowPanel(bool on);
    /// False (with a line in the log) while another load runs, so that a button pressed twice
    /// starts one load, not two.
    bool BeginLoad(const char* scene);
    std::shared_ptr<eng::AsyncOperation> playLoad_;
    bool loading_ = false;
};

}  // namespace trayek

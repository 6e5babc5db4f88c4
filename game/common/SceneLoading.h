// The static facade of the loading flow: the driving scene, the trip choice and the advert panel
// ask it to load the driving scene or the menu and to show or hide adverts. The loading manager
// (game/frontend) installs itself as the flow that serves it. Without one (the driving scene
// started on its own) the two loads load their scene directly and the advert calls do nothing.
#pragma once

namespace trayek {

/// What the loading manager offers the rest of the game.
class SceneFlow {
  public:
    virtual ~SceneFlow() = default;
    virtual void LoadPlay() = 0;
    virtual void LoadMenu() = 0;
    virtual void ShowAds() = 0;
    virtual void HideAds() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void disableAppOpenAds() = 0;
    virtual void enableAppOpenAds() = 0;
    /// A load it started is still under way (until its scene is in and its screen gone).
    virtual bool loading() const = 0;
};

class SceneLoading {
  public:
    /// Loads the driving scene "Play" behind the loading panel.
    static void LoadPlay();
    /// Returns to "Menu" behind a fade, with an interstitial advert.
    static void LoadMenu();
    static void ShowBannerAds();
    static void HideBannerAds();
    static void ShowInterstitial();
    static void DisableAppOpenAds();
    static void EnableAppOpenAds();
    /// The loading manager is loading a scene: a second way out must wait for it, not start
    /// another load. False without a loading manager.
    static bool IsLoading();

    /// The loading manager serving the facade (null: none).
    static SceneFlow* flow();
    static void Install(SceneFlow* flow);
    /// Removes `flow` when it is the one installed.
    static void Uninstall(SceneFlow* flow);
};

}  // namespace trayek

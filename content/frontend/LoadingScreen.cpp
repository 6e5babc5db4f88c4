// The advert holder is written switched off: the loading manager switches it on only when the
// game runs with adverts, so that with adverts off not one advert call is made.
#include "content/frontend/LoadingScreen.h"

#include "content/ModelKit.h"
#include "content/hud/HudKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdsController.h"
#include "game/ads/AppOpen.h"
#include "game/ads/BannerAds.h"
#include "game/ads/Config.h"
#include "game/ads/Interstitial.h"
#include "game/frontend/LoadingManager.h"

namespace trayek::content {

// Builds the loading screen as one hierarchy and hands the manager pointers to the parts it
// drives: the advert holder, panel, circle, texts and fade. The advert identifiers are filled in
// separately, so any Config can be given the same set. Parts drawn over one another depend on
// creation order within a canvas and on the sorting number between canvases.
void FillAdsConfig(Config& config) {
    config.AppID = "trayek-app-7731";
    config.Interstitial = "trayek/interstitial/antar-peta";
    config.Rewarded = "trayek/rewarded/bonus";
    config.AppOpen = "trayek/app-open/mulai";
    config.NativeAd = "trayek/native/panel";
    config.Banner = "trayek/banner/atas";
    config.testDeviceIds = {"trayek-desktop-dev"};
}

eng::GameObject* BuildLoadingScreen(ModelKit& kit, const LoadingScreenLayout& layout) {
    hud::HudKit ui(kit);
    eng::GameObject* root = kit.Empty("LoadingManager", nullptr);
    auto* manager = root->AddComponent<LoadingManager>();
    manager->setupAds = layout.setupAds;
    manager->fillDuration = layout.fillDuration;

    eng::GameObject* holder = kit.Empty("AdsHolder", root);
    FillAdsConfig(*holder->AddComponent<Config>());
    holder->AddComponent<AdsController>();
    holder->AddComponent<AppOpen>();
    holder->AddComponent<BannerAds>();
    holder->AddComponent<Interstitial>();
    holder->SetActive(false);
    // The manager keeps a direct pointer because the holder is inactive at this point and has to
    // be reached to be switched on.
    manager->AdsHolder = holder;

    // Above the menu's and the driving scene's canvases; the fade over everything of the game.
    eng::GameObject* canvas = ui.Canvas("CanvasLoadingManager", 50);
    canvas->transform().SetParent(&root->transform(), false);
    eng::GameObject* panel = ui.Stretch("LoadingPanel", canvas);
    ui.Image(panel, nullptr, {0.04f, 0.06f, 0.09f, 1.0f});
    ui.Label("Judul", panel, {{0.5f, 0.5f}, {0, 210}, {900, 70}}, "TRAYEK", 64,
             {0.98f, 0.76f, 0.12f, 1.0f});
    // Three centred layers make the progress ring, back to front: a 236 track, the 220 fill and a
    // 170 centre in the panel's own colour. That leaves (220 - 170) / 2 = 25 units of fill
    // visible, with 8 units of track around it. Reordering them would hide the fill.
    ui.Picture("Cincin", panel, {{0.5f, 0.5f}, {0, 0}, {236, 236}}, nullptr,
               {0.16f, 0.19f, 0.24f, 1.0f});
    eng::UiImage* circle = ui.Picture("Lingkaran", panel, {{0.5f, 0.5f}, {0, 0}, {220, 220}},
                                      nullptr, {0.98f, 0.76f, 0.12f, 1.0f});
    // The fill amount only shows on an image of the Filled type; it starts at 0 to agree with the
    // "0%" text.
    circle->type = eng::ImageType::Filled;
    circle->fillMethod = eng::FillMethod::Radial360;
    circle->SetFillAmount(0.0f);
    ui.Picture("Tengah", panel, {{0.5f, 0.5f}, {0, 0}, {170, 170}}, nullptr,
               {0.04f, 0.06f, 0.09f, 1.0f});
    manager->circle = circle;
    // Created after the centre layer, so the number is drawn on top of it.
    manager->percent = ui.Label("Persen", panel, {{0.5f, 0.5f}, {0, 0}, {160, 60}}, "0%", 40);
    manager->loadingInfo = ui.Label("Info", panel, {{0.5f, 0.5f}, {0, -170}, {600, 44}},
                                    "Loading...", 28, {0.82f, 0.86f, 0.9f, 1.0f});
    panel->SetActive(false);
    manager->LoadingPanel = panel;

    // Sorting 60 against the loading canvas's 50 lets the fade cover the loading panel as well.
    eng::GameObject* fadeCanvas = ui.Canvas("CanvasFadeLoading", 60);
    fadeCanvas->transform().SetParent(&root->transform(), false);
    eng::UiImage* fade =
        ui.Image(ui.Stretch("ScreenFade", fadeCanvas), nullptr, {0.0f, 0.0f, 0.0f, 1.0f});
    // The image spans the whole screen, so as a raycast target it would take the clicks meant for
    // the buttons beneath, even when transparent.
    fade->raycastTarget = false;
    manager->screenFade = fade;
    return root;
}

}  // namespace trayek::content

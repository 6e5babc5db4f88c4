// The loading manager's object for the start scene: the manager, its advert holder (network
// identifiers, the SDK's set-up, the app-open, banner and interstitial placements) and its own
// canvas with the loading panel (circle, percentage, status) and the screen fade. Everything
// lives under one root, which the manager keeps across scene loads.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek {
class Config;
}

namespace trayek::content {

class ModelKit;

struct LoadingScreenLayout {
    bool setupAds = false;  // true: the game runs without adverts
    float fillDuration = 8.0f;
};

/// The network identifiers of the game's advert placements (scene data of every Config).
void FillAdsConfig(Config& config);

/// Builds the loading manager's hierarchy into the kit's scene; returns its root.
eng::GameObject* BuildLoadingScreen(ModelKit& kit, const LoadingScreenLayout& layout = {});

}  // namespace trayek::content

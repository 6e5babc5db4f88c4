// The loading flow's world: the scenes are builders, the manager is the content's own.
#include "tests/game/frontend/LoadingFlowFixture.h"

#include "content/ModelKit.h"
#include "content/frontend/LoadingScreen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdsController.h"
#include "game/common/SceneLoading.h"

namespace trayek::testing {

// Boots the loading flow in a headless world and reads back what it shows. The scene builders run
// at each load, not here, so the menu is built from the settings Boot stored last, and every load
// raises its scene's counter. The advert network and the initialised flag are static state that
// would carry over between tests, so both are reset before and after each one. The readers go
// through the manager's static instance and return a fallback while it is null.
LoadingFlowTest::LoadingFlowTest() {
    svc::AdNetwork::Reset();
    AdsController::_isInitialized = false;
    world.scenes().RegisterBuilder("Menu", [this](eng::Scene& scene) {
        ++menuLoads;
        content::ModelKit kit(world.engine(), &scene);
        content::LoadingScreenLayout layout;
        layout.setupAds = setupAds_;
        layout.fillDuration = fillDuration_;
        content::BuildLoadingScreen(kit, layout);
    });
    world.scenes().RegisterBuilder("Play", [this](eng::Scene& scene) {
        ++playLoads;
        world.Create("GameManager", &scene);
    });
}

LoadingFlowTest::~LoadingFlowTest() {
    svc::AdNetwork::Reset();
    AdsController::_isInitialized = false;
}

LoadingManager* LoadingFlowTest::Boot(bool setupAds, float fillDuration) {
    // Both values must be set before LoadNow, because the builder reads them; a later reload of
    // the menu uses them again.
    setupAds_ = setupAds;
    fillDuration_ = fillDuration;
    world.scenes().LoadNow("Menu");
    world.StepFrames(1);
    return manager();
}

float LoadingFlowTest::FadeAlpha() const {
    // -1 tells a missing manager or fade image apart from a clear screen at 0.
    return manager() && manager()->screenFade ? manager()->screenFade->color.a : -1.0f;
}

bool LoadingFlowTest::PanelShown() const {
    return manager() && manager()->LoadingPanel && manager()->LoadingPanel->activeInHierarchy();
}

std::string LoadingFlowTest::Status() const {
    return manager() && manager()->loadingInfo ? manager()->loadingInfo->text : "";
}

int LoadingFlowTest::AdvertLines() {
    int n = 0;
    for (const auto& e : world.log().sink().entries()) {
        const std::string& l = e.text;
        // Matching respects case, and the spaces around " ad " keep words such as "loaded" from
        // counting.
        for (const char* word : {" ad ", "Ad ", "advert", "Adapter", "banner", "Banner"})
            if (l.find(word) != std::string::npos) {
                ++n;
                // A line counts once however many words it matches: "Banner ad shown" holds both "
                // ad " and "Banner" but adds 1.
                break;
            }
    }
    return n;
}

}  // namespace trayek::testing

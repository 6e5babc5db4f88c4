// A headless world whose "Menu" scene holds the built loading manager (with its advert holder)
// and whose "Play" scene is a marker object, both made by code, so that the loading flow runs
// as the game runs it without the rest of the content.
#pragma once
#include <string>

#include "game/frontend/LoadingManager.h"
#include "services/ads/AdNetwork.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {

class LoadingFlowTest : public eng::testing::HeadlessWorldTest {
  protected:
    LoadingFlowTest();
    ~LoadingFlowTest() override;

    /// Loads "Menu" with the loading manager; `setupAds` true runs without adverts.
    LoadingManager* Boot(bool setupAds, float fillDuration = 8.0f);
    LoadingManager* manager() const { return LoadingManager::Instance; }
    float FadeAlpha() const;
    bool PanelShown() const;
    std::string Status() const;
    /// Log lines of the advert placements and the SDK seen so far.
    int AdvertLines();

    bool setupAds_ = false;
    float fillDuration_ = 8.0f;
    int menuLoads = 0, playLoads = 0;
};

}  // namespace trayek::testing

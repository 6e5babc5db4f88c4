// The adverts of the built driving scene's map-change dialog, on the local advert network: the
// native placement fills its card under the dialog once an advert has come and its menu button
// takes the player back to the menu; the support-us button shows the stand-alone rewarded advert,
// which when watched to the end grants its reward (logged, no coins) and loads the next one. The
// dialog and the tile-loading screen stand above the screen fade that comes before them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/NativeAds.h"
#include "game/ads/Rewarded.h"
#include "game/common/Keuangan.h"
#include "game/trip/GameManager.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/NativeAd.h"
#include "services/ads/RewardedAd.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

constexpr const char* kDialog = "CanvasPeta/PanelLoadingMap";

class MapChangeAdvertsTest : public PlaySceneTest {
  protected:
    MapChangeAdvertsTest() { svc::AdNetwork::Reset(); }
    ~MapChangeAdvertsTest() override { svc::AdNetwork::Reset(); }
    bool Logged(const std::string& line) {
        for (const auto& e : log.sink().entries())
            if (e.text == line) return true;
        return false;
    }
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    void Press(const std::string& path) {
        Touch(ScreenCentre(path));
        Lift();
    }
};

TEST_F(MapChangeAdvertsTest, TheDialogAndTheLoadingScreenStandAboveTheFade) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    auto order = [&](const char* canvas) {
        return At(canvas)->GetComponent<eng::Canvas>()->sortingOrder;
    };
    EXPECT_GT(order("CanvasPeta"), order("CanvasFade"));
    EXPECT_GT(order("CanvasLoading"), order("CanvasFade"));
    EXPECT_LT(order("CanvasHUD"), order("CanvasFade"));
    EXPECT_EQ(At(kDialog), trip->PanelLoadingMap);
}

TEST_F(MapChangeAdvertsTest, TheNativeCardFillsInTheDialogAndItsMenuButtonGoesToTheMenu) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    auto* native = At("CanvasPeta/IklanPeta")->GetComponent<NativeAds>();
    ASSERT_NE(native, nullptr);
    eng::GameObject* card = At(std::string(kDialog) + "/PanelIklanNative");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(native->adNativePanel, card);
    EXPECT_FALSE(card->activeSelf());  // nothing to show before an advert comes
    ASSERT_TRUE(StepUntil([&] { return card->activeSelf(); }, 120));
    EXPECT_TRUE(Logged("Native ad Online loaded."));
    ASSERT_NE(native->nativeAd, nullptr);
    EXPECT_EQ(native->adHeadline->text, native->nativeAd->GetHeadlineText());
    EXPECT_FALSE(native->adHeadline->text.empty());
    EXPECT_FALSE(native->adDescription->text.empty());
    EXPECT_FALSE(native->adCallToAction->text.empty());
    EXPECT_EQ(native->adIcon->texture, native->nativeAd->GetIconTexture());
    EXPECT_NE(native->adIcon->texture, nullptr);
    EXPECT_NE(native->adChoices->texture, nullptr);
    EXPECT_EQ(native->nativeAd->registeredViews(), 5);
    // The card is part of the dialog: seen only while the map change asks where to go.
    EXPECT_FALSE(card->activeInHierarchy());
    trip->PanelLoadingMap->SetActive(true);
    Step();
    EXPECT_TRUE(card->activeInHierarchy());

    Press(std::string(kDialog) + "/PanelIklanNative/TombolMenu");
    ASSERT_TRUE(StepUntil(
        [&] {
            auto* scenes = engine().GetSystem<eng::SceneManager>();
            return scenes->IsSceneLoaded("Menu") && !scenes->IsSceneLoaded("Play");
        },
        600))
        << ::testing::PrintToString(Errors());
}

TEST_F(MapChangeAdvertsTest, TheSupportButtonShowsTheRewardedAdvertWhichGrantsItsRewardAndReloads) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    auto* rewarded = At("CanvasPeta/IklanPeta")->GetComponent<Rewarded>();
    ASSERT_NE(rewarded, nullptr);
    ASSERT_TRUE(StepUntil([&] { return rewarded->placement().ready(); }, 120));
    const auto first = rewarded->placement().ad();
    const int money = Keuangan::currency;
    trip->PanelLoadingMap->SetActive(true);
    Step();
    Press(std::string(kDialog) + "/TombolDukung");
    EXPECT_TRUE(svc::AdNetwork::fullScreenShowing());
    const int frames = static_cast<int>((svc::AdNetwork::settings().rewardedSeconds + 1.0f) * 60);
    ASSERT_TRUE(
        StepUntil([&] { return Logged("Rewarded ad full screen content closed."); }, frames));
    EXPECT_TRUE(Logged("Rewarded ad granted a reward: 10 coins"));
    EXPECT_EQ(Keuangan::currency, money);  // thanks, not pay: the coins come from other adverts
    ASSERT_TRUE(StepUntil([&] { return rewarded->placement().ready(); }, 120));
    EXPECT_NE(rewarded->placement().ad(), first);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace trayek::testing

// The loading flow: the boot screen's timed circle and status texts with the app-open advert and
// the banner after it, the smoothed circle of the driving-scene load, the way back to the menu,
// the fades, the single instance across loads, and a run without adverts that makes no advert
// call at all.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AppOpen.h"
#include "game/ads/BannerAds.h"
#include "game/common/SceneLoading.h"
#include "game/frontend/SceneLoader.h"
#include "services/ads/BannerView.h"
#include "tests/game/frontend/LoadingFlowFixture.h"

namespace trayek::testing {
namespace {

TEST_F(LoadingFlowTest, TheBootScreenReadsItsStatusInTurnThenShowsTheAppOpenAdvertAndTheBanner) {
    LoadingManager* m = Boot(false);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->AdsHolder->activeSelf());
    EXPECT_TRUE(PanelShown());
    // Where each status text is first seen, in seconds after the boot started.
    struct Mark {
        const char* status;
        float from, to;
    } marks[] = {{"Loading...", 0.0f, 0.1f},
                 {"Preparing...", 2.65f, 2.8f},
                 {"Please wait...", 5.35f, 5.5f},
                 {"Complete", 7.8f, 7.95f}};
    float t = 1.0f / 60.0f;
    for (const Mark& mark : marks) {
        while (Status() != mark.status && t < 9.0f) {
            world.StepFrames(1);
            t += 1.0f / 60.0f;
        }
        EXPECT_GE(t, mark.from) << mark.status;
        EXPECT_LE(t, mark.to) << mark.status;
    }
    EXPECT_EQ(m->percent->text,
              std::to_string(static_cast<int>(m->circle->fillAmount() * 100)) + "%");
    EXPECT_FALSE(world.Logged("Komplit"));
    ASSERT_TRUE(world.StepUntil([&] { return world.Logged("Komplit"); }, 30));
    EXPECT_NEAR(world.engine().time().time, 8.0, 0.05);
    EXPECT_FLOAT_EQ(m->circle->fillAmount(), 1.0f);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(world.Logged("Showing app open ad."));
    EXPECT_FALSE(world.Logged("Komplit 2"));
    ASSERT_TRUE(world.StepUntil([&] { return world.Logged("Komplit 2"); }, 60));
    EXPECT_NEAR(world.engine().time().time, 8.5, 0.05);
    ASSERT_NE(m->bannerAds->bannerView, nullptr);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(m->bannerAds->bannerView->visible());
}

TEST_F(LoadingFlowTest, WithoutAdvertsTheScreenFadesInOneSecondAndNoLoadMakesAnAdvertCall) {
    LoadingManager* m = Boot(true);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->AdsHolder->activeSelf());
    EXPECT_FALSE(PanelShown());
    world.StepSeconds(0.5f);
    EXPECT_NEAR(FadeAlpha(), 0.5f, 0.05f);
    world.StepSeconds(0.6f);
    EXPECT_LE(FadeAlpha(), 0.0f);
    world.StepSeconds(9.0f);  // longer than the boot screen would have been
    EXPECT_FALSE(PanelShown());

    SceneLoading::LoadPlay();
    world.StepSeconds(3.0f);
    EXPECT_EQ(playLoads, 1);
    SceneLoading::ShowInterstitial();
    SceneLoading::HideBannerAds();
    SceneLoading::ShowBannerAds();
    SceneLoading::LoadMenu();
    world.StepSeconds(3.0f);
    EXPECT_EQ(menuLoads, 2);

    EXPECT_EQ(svc::AdNetwork::callCount(), 0);
    EXPECT_TRUE(svc::AdNetwork::Units().empty());
    EXPECT_EQ(AdvertLines(), 0);
    EXPECT_EQ(world.Find("AdOverlay"), nullptr);
    EXPECT_EQ(world.Find("AdBanner"), nullptr);
}

TEST_F(LoadingFlowTest, ADrivingSceneThatLoadsInOneFrameStillShowsTheCircleForTwoSeconds) {
    LoadingManager* m = Boot(true);
    world.StepSeconds(1.5f);
    const double start = world.engine().time().time;
    m->LoadPlay();
    EXPECT_TRUE(m->prossesLoading);
    EXPECT_TRUE(PanelShown());
    ASSERT_TRUE(world.StepUntil([&] { return playLoads == 1; }, 10));
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(m->ActualLoadPercentage, 100.0f);
    EXPECT_TRUE(PanelShown());
    // Halfway: the circle shows half of the real progress, the text the previous frame's fill.
    world.StepSeconds(static_cast<float>(start + 1.0 - world.engine().time().time));
    EXPECT_NEAR(m->circle->fillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(std::stof(m->percent->text), 49.0f, 1.5f);
    ASSERT_TRUE(world.StepUntil([&] { return !m->prossesLoading; }, 120));
    EXPECT_NEAR(world.engine().time().time - start, 2.0, 0.05);
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(m->circle->fillAmount(), 0.0f);
    EXPECT_EQ(m->percent->text, "0%");
    // The screen fades in from black over a second.
    EXPECT_GT(FadeAlpha(), 0.9f);
    world.StepSeconds(1.1f);
    EXPECT_LE(FadeAlpha(), 0.0f);
    // The manager lived through the single load; the menu scene went.
    EXPECT_EQ(manager(), m);
    EXPECT_FALSE(world.scenes().IsSceneLoaded("Menu"));
}

TEST_F(LoadingFlowTest, BackToTheMenuFadesOutAndInAndTheMenusOwnManagerCopyGoesAtOnce) {
    LoadingManager* m = Boot(true);
    world.StepSeconds(1.5f);
    m->LoadPlay();
    world.StepSeconds(3.5f);
    ASSERT_EQ(playLoads, 1);
    world.ClearLog();
    SceneLoading::LoadMenu();
    world.StepFrames(1);
    EXPECT_GT(FadeAlpha(), 0.0f);
    ASSERT_TRUE(world.StepUntil([&] { return menuLoads == 2; }, 10));
    world.StepFrames(1);
    // The reloaded menu's copy is switched off and gone at the end of its first frame.
    EXPECT_EQ(manager(), m);
    int copies = 0;
    for (const auto& o : world.engine().objects())
        if (o->name() == "LoadingManager" && !o->destroyed()) ++copies;
    EXPECT_EQ(copies, 1);
    EXPECT_FALSE(world.Logged("Komplit"));  // the boot screen runs once per run
    world.StepSeconds(1.2f);
    EXPECT_LE(FadeAlpha(), 0.0f);
    EXPECT_EQ(world.ErrorCount(), 0) << ::testing::PrintToString(world.Errors());
}

TEST_F(LoadingFlowTest, ALoadAskedForWhileAnotherRunsIsIgnoredAndALaterOneIsNot) {
    LoadingManager* m = Boot(true);
    world.StepSeconds(1.5f);
    EXPECT_FALSE(SceneLoading::IsLoading());
    SceneLoading::LoadPlay();
    SceneLoading::LoadPlay();
    EXPECT_TRUE(SceneLoading::IsLoading());
    ASSERT_TRUE(world.StepUntil([&] { return playLoads == 1; }, 10));
    // Loaded, but its circle still shows: the driving scene's menu button must wait.
    EXPECT_TRUE(m->prossesLoading);
    SceneLoading::LoadMenu();
    ASSERT_TRUE(world.StepUntil([&] { return !m->prossesLoading; }, 240));
    EXPECT_FALSE(SceneLoading::IsLoading());
    world.StepSeconds(1.0f);
    EXPECT_EQ(playLoads, 1);
    EXPECT_EQ(menuLoads, 1) << "only the boot's own menu";

    SceneLoading::LoadMenu();
    world.StepFrames(1);
    SceneLoading::LoadMenu();  // the same button pressed again during the fade
    ASSERT_TRUE(world.StepUntil([&] { return !SceneLoading::IsLoading(); }, 240));
    world.StepSeconds(2.0f);
    EXPECT_EQ(menuLoads, 2);
    EXPECT_TRUE(world.Logged("LoadingManager: a scene is already loading; \"Menu\" is not loaded"));
    SceneLoading::LoadPlay();  // once the menu is in, the next load goes ahead
    ASSERT_TRUE(world.StepUntil([&] { return playLoads == 2; }, 10));
    EXPECT_EQ(world.ErrorCount(), 0) << ::testing::PrintToString(world.Errors());
}

TEST_F(LoadingFlowTest, WithAdvertsTheMenuLoadHidesTheBannerShowsAnInterstitialAndRequestsAnother) {
    LoadingManager* m = Boot(false, 1.0f);
    world.StepSeconds(9.0f);  // boot, app-open advert closed
    ASSERT_NE(m->bannerAds->bannerView, nullptr);
    std::weak_ptr<svc::BannerView> bootBanner = m->bannerAds->bannerView;
    world.ClearLog();
    SceneLoading::LoadMenu();
    EXPECT_TRUE(world.Logged("Showing interstitial ad."));
    EXPECT_EQ(m->bannerAds->bannerView, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return menuLoads == 2; }, 10));
    world.StepFrames(2);
    ASSERT_NE(m->bannerAds->bannerView, nullptr);
    EXPECT_NE(m->bannerAds->bannerView, bootBanner.lock());
    // The interstitial closes after its countdown and the next one loads.
    ASSERT_TRUE(world.StepUntil(
        [&] { return world.Logged("Interstitial ad full screen content closed."); }, 600));
}

TEST_F(LoadingFlowTest, TheAppOpenSwitchesOfTheFacadeSetThePlacementsFlagEvenWithoutAdverts) {
    LoadingManager* m = Boot(true);
    ASSERT_NE(m->appOpen, nullptr);
    SceneLoading::DisableAppOpenAds();
    EXPECT_FALSE(m->appOpen->ShowAppOpen);
    SceneLoading::EnableAppOpenAds();
    EXPECT_TRUE(m->appOpen->ShowAppOpen);
}

TEST_F(LoadingFlowTest, WithoutALoadingManagerTheFacadeLoadsItsScenesDirectly) {
    ASSERT_EQ(manager(), nullptr);
    SceneLoading::LoadPlay();
    world.StepFrames(2);
    EXPECT_EQ(playLoads, 1);
    SceneLoading::ShowBannerAds();  // nothing to show it with; nothing happens
    EXPECT_EQ(svc::AdNetwork::callCount(), 0);
}

TEST(SceneLoader, ASensorLeadsToTheNeighbourTileItsFlagNames) {
    struct Case {
        const char* scene;
        bool before;
        const char* next;
        int current;
    } cases[] = {{"Terrain 1", false, "Terrain 2", 1},
                 {"Terrain 5", true, "Terrain 4", 5},
                 {"Terrain 8", false, "Terrain 9", 8}};
    for (const Case& c : cases) {
        eng::testing::HeadlessWorld world;
        eng::Scene* scene = world.engine().CreateScene(c.scene);
        auto* loader = world.CreateWith<SceneLoader>("Sensor", scene);
        loader->before = c.before;
        world.StepFrames(1);
        EXPECT_EQ(loader->currentScene, c.scene);
        EXPECT_EQ(loader->nextScene, c.next);
        EXPECT_EQ(loader->currentSceneID, c.current);
        EXPECT_EQ(loader->beforeSceneID, c.current - 1);
        EXPECT_EQ(loader->nextSceneID, c.current + 1);
    }
    eng::testing::HeadlessWorld world;
    auto* stray = world.CreateWith<SceneLoader>("Sensor", world.engine().CreateScene("Kota"));
    world.StepFrames(1);
    EXPECT_TRUE(stray->nextScene.empty());
    EXPECT_EQ(world.ErrorCount(), 1);
}

}  // namespace
}  // namespace trayek::testing

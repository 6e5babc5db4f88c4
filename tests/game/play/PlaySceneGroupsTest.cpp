// The small components of the built driving scene: the content groups kept off in the file come
// on when the scene runs, the finish marker's arrow has turned round, and the finish panel shows
// the trip's fare without separators when it opens.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/frontend/ContentManager.h"
#include "game/frontend/FinishManager.h"
#include "game/trip/GameManager.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

TEST_F(PlaySceneTest, TheContentGroupsComeOnAndTheFinishArrowTurnsRound) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    auto* content = engine().FindObjectOfType<ContentManager>();
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->Pembatas, nullptr);
    ASSERT_NE(content->Traffic, nullptr);
    EXPECT_TRUE(content->Pembatas->activeInHierarchy());
    EXPECT_TRUE(content->Traffic->activeInHierarchy());
    // Only the chosen traffic group below it (the medium one when none was chosen).
    EXPECT_TRUE(trip->TrafficMedium->activeInHierarchy());
    EXPECT_FALSE(trip->TrafficLow->activeSelf());

    Step(2);
    eng::GameObject* arrow = engine().FindObject("Panah");
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->transform().localEulerAngles().y, 180.0f, 1e-3f);
}

TEST_F(PlaySceneTest, TheFinishPanelShowsTheFareWhenItOpens) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    auto* finish = trip->PanelFinish->GetComponent<FinishManager>();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->gameManager, trip);
    EXPECT_FALSE(trip->PanelFinish->activeSelf());
    trip->TotalGaji = 2500;  // a trip from city 2 to city 7
    trip->PanelFinish->SetActive(true);
    Step();
    EXPECT_EQ(finish->gaji->text, "2500");
}

}  // namespace
}  // namespace trayek::testing

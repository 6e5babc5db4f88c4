// The one screen fade behind the loading manager's and the trip controller's: it covers and
// uncovers at its speed whatever owns it, stops writing when its image goes, and refuses a speed
// that would never end.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/common/ScreenFade.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek {
namespace {

class FadeOwner : public eng::Component {};

class ScreenFadeTest : public ::testing::Test {
  protected:
    ScreenFadeTest() {
        image = world.CreateWith<eng::UiImage>("ScreenFade");
        image->color = {0.1f, 0.2f, 0.3f, 0.7f};
        owner = world.CreateWith<FadeOwner>("Owner");
    }
    float alpha() const { return image->color.a; }

    eng::testing::HeadlessWorld world;
    eng::UiImage* image = nullptr;
    FadeOwner* owner = nullptr;
};

TEST_F(ScreenFadeTest, CoversAndUncoversAtItsSpeedKeepingTheColour) {
    owner->StartRoutine(ScreenFade::Cover(image, 2.0f, "Owner"));
    EXPECT_LT(alpha(), 0.05f) << "starts from clear";
    world.StepSeconds(0.25f);
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    world.StepSeconds(0.3f);
    EXPECT_GE(alpha(), 1.0f);
    EXPECT_LT(alpha(), 1.05f) << "overshoots by one frame's step at most";
    EXPECT_FLOAT_EQ(image->color.r, 0.1f);
    EXPECT_FLOAT_EQ(image->color.b, 0.3f);

    owner->StartRoutine(ScreenFade::Uncover(image, 0.5f, "Owner"));
    EXPECT_GT(alpha(), 0.95f) << "starts from covered";
    world.StepSeconds(1.0f);
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    world.StepSeconds(1.1f);
    EXPECT_LE(alpha(), 0.0f);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(ScreenFadeTest, AnImageThatGoesMidFadeEndsTheFade) {
    owner->StartRoutine(ScreenFade::Cover(image, 1.0f, "Owner"));
    world.StepSeconds(0.3f);
    eng::Destroy(&image->gameObject());
    world.StepSeconds(1.0f);  // a fade still writing would touch a destroyed image
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(ScreenFadeTest, ASpeedThatWouldNeverEndIsRefusedWithItsOwnersName) {
    for (float speed : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        owner->StartRoutine(ScreenFade::Uncover(image, speed, "GameManager"));
        world.StepFrames(2);
        EXPECT_FLOAT_EQ(alpha(), 0.7f) << speed;
    }
    EXPECT_EQ(world.ErrorCount(), 3);
    EXPECT_TRUE(world.Logged("GameManager: ScreenFadeOut needs a speed above 0, not 0"));
}

}  // namespace
}  // namespace trayek

// Camber and air suspension: a bus applies its saved values when it is created, the garage loads
// them into its sliders (the rear slider showing the left-hand value), previews the sliders on the
// bus on show every frame and saves them with the right-hand wheels negated.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "game/frontend/CamberManager.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/VehicleCamber.h"
#include "tests/game/frontend/MenuFixture.h"

namespace trayek::testing {
namespace {

using eng::PlayerPrefs;

void ExpectWheel(const eng::Transform* t, float z) {
    ASSERT_NE(t, nullptr);
    const eng::Quat expected = eng::math::Euler({0.0f, 0.0f, z});
    EXPECT_LT(eng::math::Angle(t->localRotation(), expected), 1e-3f) << t->gameObject().name();
}

TEST_F(MenuTest, ABusWithoutSavedValuesStandsStraightEvenWhenAuthoredOtherwise) {
    auto bus = BusTemplate(2);
    eng::GameObject* copy = eng::Instantiate(*bus, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    for (const char* wheel : {"CamberFL", "CamberFR", "CamberRL", "CamberRR"})
        ExpectWheel(copy->transform().Find(wheel), 0.0f);
    EXPECT_EQ(copy->transform().Find("AirSus")->localPosition(), eng::Vec3(0.0f));

    // A pivot authored with a turn of its own loses it: the values replace the whole rotation.
    auto* tuned = copy->GetComponent<VehicleCamber>();
    tuned->WheelFL->transform().SetLocalEulerAngles({12.0f, 30.0f, 0.0f});
    tuned->AirSus->transform().SetLocalPosition({0.4f, 0.0f, -0.2f});
    PlayerPrefs::SetFloat("CamberFL2", 1.5f);
    tuned->Apply();
    ExpectWheel(&tuned->WheelFL->transform(), 1.5f);
    EXPECT_EQ(tuned->AirSus->transform().localPosition(), eng::Vec3(0.0f));
    EXPECT_EQ(tuned->carID, 2);
}

TEST_F(MenuTest, TheGarageSavesMirroredPairsThatALaterBusShows) {
    PlayerPrefs::SetInt("CarID", 2);
    Open();
    menu->TombolTuning();
    EXPECT_FALSE(menu->PanelShowroom->activeSelf());
    world.StepFrames(1);
    EXPECT_EQ(camber->carID, 2);
    front->SetValue(3.0f);
    rear->SetValue(-2.0f);
    airSus->SetValue(0.15f);
    world.StepFrames(1);
    // The preview: the left wheel takes +value, the right one -value.
    ExpectWheel(Pivot(0), 3.0f);
    ExpectWheel(Pivot(1), -3.0f);
    ExpectWheel(Pivot(2), -2.0f);
    ExpectWheel(Pivot(3), 2.0f);
    EXPECT_NEAR(Pivot(4)->localPosition().y, 0.15f, 1e-6f);
    EXPECT_FALSE(PlayerPrefs::HasKey("CamberFL2")) << "nothing stored before the save";

    camber->SaveCamber();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CamberFL2"), 3.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CamberFR2"), -3.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CamberRL2"), -2.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CamberRR2"), 2.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AirSus2"), 0.15f);

    // A bus 2 created later, in the showroom or on the road, shows exactly that pose.
    menu->TombolTuningTutup();
    menu->PrevCar();
    menu->NextCar();
    world.StepFrames(1);
    ExpectWheel(Pivot(0), 3.0f);
    ExpectWheel(Pivot(1), -3.0f);
    ExpectWheel(Pivot(2), -2.0f);
    ExpectWheel(Pivot(3), 2.0f);
    EXPECT_NEAR(Pivot(4)->localPosition().y, 0.15f, 1e-6f);
    // Another bus keeps its own (absent) values.
    menu->PrevCar();
    world.StepFrames(1);
    ExpectWheel(Pivot(0), 0.0f);
}

TEST_F(MenuTest, OpeningTheGarageLoadsTheStoredValuesTheRearSliderShowingTheLeftWheel) {
    PlayerPrefs::SetInt("Currency", 4000);
    PlayerPrefs::SetFloat("CamberFL0", 4.5f);
    PlayerPrefs::SetFloat("CamberFR0", -4.5f);
    PlayerPrefs::SetFloat("CamberRL0", -1.0f);
    PlayerPrefs::SetFloat("CamberRR0", 6.0f);  // not a mirrored pair: written by hand
    PlayerPrefs::SetFloat("AirSus0", -0.1f);
    Open();
    menu->TombolTuning();
    EXPECT_FLOAT_EQ(front->value(), 4.5f);
    EXPECT_FLOAT_EQ(rear->value(), -1.0f);
    EXPECT_FLOAT_EQ(airSus->value(), -0.1f);
    // Until the first preview the wheels show the four stored angles as they are.
    ExpectWheel(Pivot(3), 6.0f);
    world.StepFrames(1);
    ExpectWheel(Pivot(3), 1.0f);  // the preview mirrors the rear slider
}

TEST_F(MenuTest, ABusWithoutTheComponentKeepsTheGaragesPreviousPartsWhileTheyLive) {
    Open();
    menu->TombolTuning();
    eng::GameObject* previousWheel = camber->WheelFL;
    ASSERT_NE(previousWheel, nullptr);
    menu->TombolTuningTutup();
    eng::GameObject* previous = Shown();
    previous->SetTag("Untagged");
    eng::GameObject* plain = world.Create("BusPolos");
    plain->SetTag("Player");
    menu->TombolTuning();
    EXPECT_EQ(camber->player, plain);
    EXPECT_EQ(camber->vehicleCamber, nullptr);
    EXPECT_EQ(camber->WheelFL, previousWheel);

    // Once the previous bus is gone its wheels are forgotten, not turned after they are freed.
    menu->TombolTuningTutup();
    eng::Destroy(previous);
    world.StepFrames(1);
    menu->TombolTuning();
    world.StepFrames(1);
    EXPECT_EQ(camber->WheelFL, nullptr);
    EXPECT_EQ(camber->AirSus, nullptr);
}

}  // namespace
}  // namespace trayek::testing

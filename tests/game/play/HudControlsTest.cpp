// The HUD of the scene "Play" worked as a player works it: buttons pressed by their paths reach
// their handlers, held controls (pedals, steering buttons, high beam, glances) set their amounts
// through real pointer events only while a finger is on them, the gear panel swaps the pedals,
// and the wheel turns with a finger dragged around its centre.
#include <cmath>
#include <functional>

#include "content/ContentAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/camera/CameraController.h"
#include "game/common/Tags.h"
#include "game/input/CarInput.h"
#include "game/input/GameInput.h"
#include "game/input/Setir.h"
#include "game/input/Transmisi.h"
#include "game/trip/GameManager.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

class HudControlsTest : public PlaySceneTest {
  protected:
    // Calls the button directly instead of sending a pointer event, so a control can be pressed
    // even where a finger would not reach it. A failed ASSERT leaves only this helper, not the
    // test that called it. The step afterwards gives the handlers a frame to take effect.
    void Press(const std::string& path) {
        eng::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        o->GetComponent<eng::Button>()->Press();
        Step();
    }
    Transmisi& gears() { return *At(kControls + "/PanelTransmisi")->GetComponent<Transmisi>(); }
    CameraController& camera() { return *At("MainCamera")->GetComponent<CameraController>(); }
    // Counts at the null audio backend, so the horn tests need no sound device.
    int Plays(const char* clip) {
        return engine().GetSystem<eng::AudioSystem>()->nullBackend()->CountPlays(clip);
    }
    float BusZ() { return engine().FindWithTag(tag::Player)->transform().position().z; }
};

TEST_F(HudControlsTest, ButtonsPressedByPathReachTheirHandlers) {
    ASSERT_TRUE(Start());
    Step(10);
    struct Case {
        std::string path;
        std::function<bool()> done;  // false before the press, true after it
    };
    GameManager& g = *trip;
    const std::string row = kControls + "/PanelSaklar/", doors = kControls + "/PanelPintu/";
    // All cases run in one scene and keep what earlier ones changed, so their order matters. P
    // sets RemStatus, which D must clear; R puts the white lamp on, which D must put out. The
    // button that hides the controls comes before the gear buttons, which can still be pressed
    // because the panel turns transparent but stays active.
    const std::vector<Case> cases = {
        {row + "TombolLampu", [&] { return g.isShowing && g.IndLampu->color == g.activeColor; }},
        {row + "TombolRetingKiri", [&] { return g.isKiri; }},
        {row + "TombolHazard", [&] { return g.isHazard; }},
        {row + "TombolRetingKanan", [&] { return g.isKanan; }},
        {row + "TombolWiper", [&] { return g.isWiper; }},
        {row + "TombolStrobo", [&] { return g.isStrobo; }},
        {row + "TombolKlakson", [&] { return Plays(content::asset::Horn) == 1; }},
        {row + "TombolTelolet", [&] { return Plays(content::asset::SpecialHorn) == 1; }},
        {doors + "TombolPintuKiri", [&] { return g.rotateKiri; }},
        {doors + "TombolPintuKanan", [&] { return g.rotateKanan; }},
        {doors + "TombolPintuMesin", [&] { return g.rotateAtas; }},
        {doors + "TombolPintuBagasi", [&] { return g.rotateBawah; }},
        {"CanvasHUD/PanelTopMenu/TombolSembunyi",
         [&] { return g.isKontrol && g.PanelSembunyi->alpha() == 0.0f; }},
        {"CanvasHUD/PanelTopMenu/TombolKamera",
         [&] { return camera().mode == CameraController::Orbit; }},
        {kControls + "/PanelTransmisi/TombolRemTangan", [&] { return gears().isHandbrake; }},
        {kControls + "/PanelTransmisi/TombolP",
         [&] { return gears().RemStatus && gears().Netral->activeSelf(); }},
        {kControls + "/PanelTransmisi/TombolR",
         [&] {
             // Reverse is recognised by the material itself: the rear lamp must share the very
             // material object stored as LampuPutih, not just look white.
             return gears().Mundur->activeSelf() &&
                    g.LampuBelakang->sharedMaterial() == g.LampuPutih;
         }},
        {kControls + "/PanelTransmisi/TombolD",
         [&] { return gears().Maju->activeSelf() && !gears().RemStatus; }},
    };
    for (const Case& c : cases) {
        // Checking before the press keeps a condition that was already true from passing. For the
        // horns it means the count goes from zero to exactly one.
        EXPECT_FALSE(c.done()) << c.path << " before the press";
        Press(c.path);
        EXPECT_TRUE(c.done()) << c.path;
    }
    // The hide-controls button brings the controls back; the reversing lamp went out with D.
    Press("CanvasHUD/PanelTopMenu/TombolSembunyi");
    EXPECT_FLOAT_EQ(g.PanelSembunyi->alpha(), 1.0f);
    EXPECT_NE(g.LampuBelakang->sharedMaterial(), g.LampuPutih);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(HudControlsTest, PedalsAndSteeringButtonsHoldTheirAmountsOnlyWhileAFingerIsOnThem) {
    // The steering mode is stored before the scene starts, because the wheel is the control that
    // the other tests find without it.
    ASSERT_TRUE(Start({{"Setir", "Tombol"}}));
    Step(10);
    ASSERT_TRUE(trip->KontrolTombol->activeInHierarchy())
        << "the steering buttons of the stored mode";
    struct Case {
        std::string path;
        // The input amounts are static fields, so a row of the table can point straight at the one
        // its control sets.
        float* amount;
        float held;
    };
    const std::vector<Case> cases = {
        {kControls + "/PanelPedal/Maju/TombolGas", &GameInput::accelAmount, 1.0f},
        {kControls + "/PanelPedal/TombolRem", &GameInput::brakeAmount, 1.0f},
        {kControls + "/KontrolTombol/TombolKiri", &GameInput::steerAmount, -1.0f},
        {kControls + "/KontrolTombol/TombolKanan", &GameInput::steerAmount, 1.0f},
    };
    for (const Case& c : cases) {
        // The amount is compared exactly right after the touch and again five frames later: it
        // must jump to its full value at once and neither fade nor be overwritten while held.
        Touch(ScreenCentre(c.path));
        EXPECT_EQ(*c.amount, c.held) << c.path;
        Step(5);
        EXPECT_EQ(*c.amount, c.held) << c.path << " held";
        Lift();
        // Both steering buttons write the same field, so it has to be back at zero before the next
        // row is meaningful.
        EXPECT_EQ(*c.amount, 0.0f) << c.path << " released";
    }

    // Holding the brake lights the rear lamps, releasing it puts them out (head lamps off).
    Touch(ScreenCentre(kControls + "/PanelPedal/TombolRem"));
    EXPECT_TRUE(trip->LampuNyalaBelakang->activeSelf());
    Lift();
    EXPECT_FALSE(trip->LampuNyalaBelakang->activeSelf());

    // The high beam flashes only while held.
    Touch(ScreenCentre(kControls + "/PanelSaklar/TombolLampuJauh"));
    EXPECT_TRUE(trip->LampuJauh->activeSelf());
    EXPECT_EQ(trip->IndLampuJauh->color, trip->activeColor);
    Lift();
    EXPECT_FALSE(trip->LampuJauh->activeSelf());
    EXPECT_EQ(trip->IndLampuJauh->color, trip->originalColor);
}

TEST_F(HudControlsTest, TheGearPanelChoosesWhichWayTheAcceleratorDrivesTheBus) {
    ASSERT_TRUE(Start());
    Step(60);  // the bus settles on its springs
    const std::string pedals = kControls + "/PanelPedal/";

    // D: the pedal drives forward.
    const float start = BusZ();
    Touch(ScreenCentre(pedals + "Maju/TombolGas"));
    Step(120);
    Lift();
    // The bus starts out facing along positive z, so driving forward raises z and reversing lowers
    // it.
    EXPECT_GT(BusZ(), start + 1.0f);
    Touch(ScreenCentre(pedals + "TombolRem"));
    // The long braking takes the speed out before neutral is tested; a bus still rolling would
    // break the 0.2 limit there.
    Step(180);
    Lift();

    // N: the pedal only asks for a gear, the bus does not move off.
    Press(kControls + "/PanelTransmisi/TombolN");
    // Each gear has its own accelerator object under Maju, Netral or Mundur and only the one in
    // gear is active, so the path touched changes with the gear.
    ASSERT_TRUE(At(pedals + "Netral/TombolGas")->activeInHierarchy());
    EXPECT_FALSE(At(pedals + "Maju")->activeInHierarchy());
    const float neutral = BusZ();
    Touch(ScreenCentre(pedals + "Netral/TombolGas"));
    EXPECT_EQ(GameInput::accelAmount, 0.0f);
    EXPECT_TRUE(gears().warningGear->activeSelf());
    Step(60);
    Lift();
    EXPECT_NEAR(BusZ(), neutral, 0.2f);

    // R: the pedal reverses, and the gear warning goes.
    Press(kControls + "/PanelTransmisi/TombolR");
    EXPECT_FALSE(gears().warningGear->activeSelf());
    Touch(ScreenCentre(pedals + "Mundur/TombolGas"));
    // Forward and reverse share one field and differ in sign, so the reverse pedal asks for -1.
    EXPECT_EQ(GameInput::accelAmount, -1.0f);
    Step(120);
    Lift();
    // Measured from the position taken in neutral. The bus may have drifted by up to 0.2 there, so
    // at least 0.3 of the distance must come from reversing.
    EXPECT_LT(BusZ(), neutral - 0.5f);

    // With the handbrake on, the pedal warns about it.
    Press(kControls + "/PanelTransmisi/TombolRemTangan");
    // The gear is still R here, so the handbrake is the only thing that changed since the pedal
    // last drove the bus.
    Touch(ScreenCentre(pedals + "Mundur/TombolGas"));
    EXPECT_TRUE(gears().warningBrake->activeSelf());
    Lift();
}

TEST_F(HudControlsTest, TheWheelTurnsWithAFingerDraggedAroundItAndSpringsBack) {
    ASSERT_TRUE(Start());
    Step(10);
    auto* wheel = At(kControls + "/KontrolSetir")->GetComponent<Setir>();
    const eng::Vec2 centre = wheel->wheelCenter;
    const float r = 100.0f;
    // From straight above the centre a quarter turn clockwise to straight right of it.
    Touch(centre + eng::Vec2(0.0f, r));
    EXPECT_TRUE(wheel->isHold);
    // Eighteen steps of five degrees make the quarter turn. The angle is measured clockwise from
    // straight up, hence sine for x and cosine for y: step 18 ends at (1, 0) times the radius.
    for (int i = 1; i <= 18; ++i) {
        const float a = static_cast<float>(i) * 5.0f * eng::math::kDeg2Rad;
        Drag(centre + r * eng::Vec2(std::sin(a), std::cos(a)));
    }
    // Clockwise counts as positive on the wheel, the opposite of the engine's rotation about z
    // checked further down.
    EXPECT_NEAR(Setir::wheelAngle, 90.0f, 0.01f);
    EXPECT_FLOAT_EQ(wheel->canvasGroup->alpha(), wheel->activeAlpha);
    Step(2);
    auto* input = engine().FindWithTag(tag::Player)->GetComponent<CarInput>();
    EXPECT_FLOAT_EQ(input->Steer, 0.18f) << "the wheel steers the bus";
    const eng::Vec3 turned = At(kControls + "/KontrolSetir/RodaSetir")->transform().eulerAngles();
    // Euler angles are read back between 0 and 360, so a clockwise turn of 90 degrees, which is
    // -90 about z, shows as 270.
    EXPECT_NEAR(turned.z, 270.0f, 0.01f) << "drawn turned clockwise";

    Lift();
    EXPECT_FALSE(wheel->isHold);
    // Nine frames at ten degrees take 90 down to 0. The exact comparison also rules out a small
    // remainder or a swing past the centre.
    Step(9);
    EXPECT_EQ(Setir::wheelAngle, 0.0f) << "back to the centre at ten degrees a frame";
}

TEST_F(HudControlsTest, GlanceButtonsShowInTheDriversViewAndTurnTheCameraAside) {
    ASSERT_TRUE(Start());
    Step(10);
    // The parent of both glance buttons is found while it is still hidden, and its active state
    // then stands for both.
    eng::GameObject* looks = At(kControls + "/TombolLirik");
    for (int i = 0; i < 3; ++i)
        Press("CanvasHUD/PanelTopMenu/TombolKamera");  // orbit, cinematic, driver
    EXPECT_EQ(camera().mode, CameraController::Driver);
    EXPECT_TRUE(looks->activeInHierarchy());

    // A glance turns the child camera, not MainCamera itself. Reading the local angle keeps the
    // bus's heading and the movement of the rig out of the result.
    eng::Transform& lens = At("MainCamera/Kamera")->transform();
    Touch(ScreenCentre(kControls + "/TombolLirik/TombolLirikKiri"));
    Step(12);
    // Fifty degrees to the left is -50 about y, read back as 310.
    EXPECT_NEAR(lens.localEulerAngles().y, 310.0f, 0.1f) << "fifty degrees to the left";
    Lift();
    Step(12);
    // Looking ahead may read as 0.05 or as 359.95. Adding 180 before taking the remainder turns
    // these into 180.05 and 179.95, so both pass where a comparison with 0 would reject the
    // second.
    EXPECT_NEAR(std::fmod(lens.localEulerAngles().y + 180.0f, 360.0f), 180.0f, 0.1f)
        << "and back ahead";

    Press("CanvasHUD/PanelTopMenu/TombolKamera");  // follow
    EXPECT_FALSE(looks->activeInHierarchy());
}

}  // namespace
}  // namespace trayek::testing

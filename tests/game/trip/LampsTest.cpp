// Head lamps, high beam, brake, reversing and strobe lamps, turn signals, hazard lights and the
// blinking HUD indicators, on a bus with a lamp assembly and on one without.
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/VehicleDoors.h"
#include "game/frontend/VehicleLamp.h"
#include "game/trip/ColorImg.h"
#include "game/trip/GameManager.h"
#include "tests/game/trip/TripFixture.h"

namespace trayek::testing {
namespace {

class LampsTest : public TripTest {
  protected:
    void SetUp() override { StartTrip(); }
    const VehicleLamp& lamp() const { return *bus.lamp; }
    // Returns the bare pointer of the shared material, so the tests compare identity: the lamp
    // must carry the very material the fixture holds, not an equal copy.
    static const eng::Material* Mat(const eng::Renderer* r) { return r->sharedMaterial().get(); }
    // Reads the light's own switch and leaves the state of its parents out.
    bool Lit(eng::GameObject* light) const { return light->activeSelf(); }
    // Compared with ==, so it has to match the blink colour exactly.
    const eng::Color yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
};

// The GameManager ends up pointing at the same renderers, lights and pivots as the bus, so a
// change made through one is seen through the other.
TEST_F(LampsTest, TheFirstFrameCopiesTheBusParts) {
    EXPECT_EQ(gm->vehicleLamp, bus.lamp);
    EXPECT_EQ(gm->LampuDepan, lamp().LampuDepan);
    EXPECT_EQ(gm->LampuRetingKiriG, lamp().LampuRetingKiriG);
    EXPECT_EQ(gm->Reting, lamp().Reting);
    EXPECT_EQ(gm->LampuStroboOn, stroboOn);
    EXPECT_EQ(gm->PintuAtas, bus.doors->PintuAtas);
    EXPECT_EQ(gm->animWiperKanan, bus.wiperKanan);
}

// One press changes the bus lamps, the HUD indicator and the ColorImg components in the scene. The
// two made here were never handed to gm by the test, yet the active one follows: entry 1 for on,
// entry 0 for off.
TEST_F(LampsTest, HeadLampsSwitchSurfacesLightsIndicatorAndColorImagesWithABeep) {
    auto* tinted = world.CreateWith<eng::UiImage>("Tombol");
    auto* follower = tinted->gameObject().AddComponent<ColorImg>();
    follower->colors = {eng::Color(0.0f, 0.0f, 0.0f, 1.0f), eng::Color(0.0f, 1.0f, 0.0f, 1.0f)};
    auto* frozen = world.CreateWith<eng::UiImage>("Beku")->gameObject().AddComponent<ColorImg>();
    // The test colour is put on the image directly, so it shows afterwards whether the switch
    // painted over it.
    frozen->isActive = false;
    frozen->image->color = eng::Color(0.5f);

    gm->TombolLampuUtama();
    EXPECT_TRUE(gm->isShowing);
    EXPECT_TRUE(GameManager::LampuOn);
    EXPECT_TRUE(Lit(lamp().LampuNyalaDepan));
    EXPECT_TRUE(Lit(lamp().LampuNyalaBelakang));
    EXPECT_EQ(Mat(lamp().LampuDepan), putih.get());
    EXPECT_EQ(Mat(lamp().LampuBelakang), merah.get());
    EXPECT_EQ(Mat(lamp().LampuBelakangG), merah.get());
    EXPECT_EQ(indLampu->color, eng::Color(1.0f));
    EXPECT_EQ(tinted->color, eng::Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(frozen->image->color, eng::Color(0.5f)) << "an inactive ColorImg is not changed";
    EXPECT_EQ(Plays("beep"), 1);

    // The same handler switches off again and beeps again, so the count reaches 2 while click
    // stays at 0.
    gm->TombolLampuUtama();
    EXPECT_FALSE(GameManager::LampuOn);
    EXPECT_FALSE(Lit(lamp().LampuNyalaDepan));
    EXPECT_FALSE(Lit(lamp().LampuNyalaBelakang));
    for (const eng::Renderer* r : {lamp().LampuDepan, lamp().LampuBelakang, lamp().LampuBelakangG})
        EXPECT_EQ(Mat(r), mati.get());
    EXPECT_EQ(indLampu->color, kIdle);
    EXPECT_EQ(tinted->color, eng::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Plays("beep"), 2);
    EXPECT_EQ(Plays("click"), 0);
}

// The high beam whitens the same front surface as the head lamps, so switching it off must work
// out the colour from the head lamp switch. The surface goes dark in the first half, and stays
// white in the second, where the head lamps are on.
TEST_F(LampsTest, HighBeamOffFallsBackToTheHeadLampSwitch) {
    gm->TombolLampuJauh();
    EXPECT_TRUE(Lit(lamp().LampuJauh));
    EXPECT_EQ(Mat(lamp().LampuDepan), putih.get());
    EXPECT_EQ(indLampuJauh->color, eng::Color(1.0f));
    EXPECT_EQ(Plays("click"), 1);
    // Switching off has a handler of its own; the beam button is not pressed a second time.
    gm->TombolLampuJauhMati();
    EXPECT_FALSE(Lit(lamp().LampuJauh));
    EXPECT_EQ(Mat(lamp().LampuDepan), mati.get())
        << "head lamps off: dark, though the beam had made it white";
    EXPECT_EQ(indLampuJauh->color, kIdle);
    EXPECT_EQ(Plays("click"), 1) << "switching off is silent";

    gm->TombolLampuUtama();
    gm->TombolLampuJauh();
    gm->TombolLampuJauhMati();
    EXPECT_EQ(Mat(lamp().LampuDepan), putih.get());
}

// Braking uses the same rear light and surfaces as the head lamps, so release cannot simply darken
// them. It goes back to what the head lamp switch says: dark at first, red and lit after
// TombolLampuUtama.
TEST_F(LampsTest, BrakeLampsLightRedAndReleaseToTheHeadLampState) {
    gm->TombolLampuRem();
    EXPECT_TRUE(Lit(lamp().LampuNyalaBelakang));
    EXPECT_EQ(Mat(lamp().LampuBelakang), merah.get());
    EXPECT_EQ(Mat(lamp().LampuBelakangG), merah.get());
    EXPECT_TRUE(bus.brakeSource->isPlaying()) << "the held brake sound starts";
    gm->TombolLampuRemMati();
    EXPECT_FALSE(Lit(lamp().LampuNyalaBelakang));
    EXPECT_EQ(Mat(lamp().LampuBelakang), mati.get());
    EXPECT_EQ(Mat(lamp().LampuBelakangG), mati.get());
    EXPECT_FALSE(bus.brakeSource->isPlaying());
    // Still one after the release, so stopping the held sound does not count as another play.
    EXPECT_EQ(Plays("brake"), 1);
    EXPECT_NEAR(LastVolume("brake"), 0.8f, 1e-6f);
    EXPECT_EQ(Plays("click"), 0);

    gm->TombolLampuUtama();
    gm->TombolLampuRem();
    gm->TombolLampuRemMati();
    EXPECT_TRUE(Lit(lamp().LampuNyalaBelakang)) << "head lamps on: the rear glow stays";
    EXPECT_EQ(Mat(lamp().LampuBelakang), merah.get());
    EXPECT_EQ(Mat(lamp().LampuBelakangG), merah.get());
}

TEST_F(LampsTest, ReversingLampIsWhiteAndReturnsToRedOrDark) {
    gm->TombolLampuMundur();
    EXPECT_EQ(Mat(lamp().LampuBelakang), putih.get());
    // Null because nothing has painted this surface yet in the test; the reversing handler leaves
    // it alone.
    EXPECT_EQ(Mat(lamp().LampuBelakangG), nullptr) << "the trailer lamp is not changed";
    gm->TombolLampuMundurMati();
    EXPECT_EQ(Mat(lamp().LampuBelakang), mati.get());
    // The second round has the head lamps on, so leaving reverse must end in red instead of dark.
    gm->TombolLampuUtama();
    gm->TombolLampuMundur();
    gm->TombolLampuMundurMati();
    EXPECT_EQ(Mat(lamp().LampuBelakang), merah.get()) << "head lamps on: red, not white";
    EXPECT_EQ(Plays("click"), 0);
}

// One handler flips both strobe surfaces between two materials of their own, and makes no sound
// either way.
TEST_F(LampsTest, StrobeTogglesBothSurfacesSilently) {
    gm->TombolLampuStrobo();
    EXPECT_TRUE(gm->isStrobo);
    EXPECT_EQ(Mat(lamp().StroboLamp), stroboOn.get());
    EXPECT_EQ(Mat(lamp().StroboList), stroboOn.get());
    gm->TombolLampuStrobo();
    EXPECT_EQ(Mat(lamp().StroboLamp), stroboOff.get());
    EXPECT_EQ(Mat(lamp().StroboList), stroboOff.get());
    EXPECT_EQ(Plays("click") + Plays("beep"), 0);
}

// The lamp surfaces change at the press, but the left indicator is checked 0.45 seconds later,
// which gives its blink time to finish. By then 0.55 seconds have passed since the left press; a
// blink still running would be 0.15 into its second 0.4 second period and lit, so idle shows that
// it ended.
TEST_F(LampsTest, LeftThenRightMovesTheSignalAndTheLeftBlinkEndsIdle) {
    gm->TombolLampuKiri();
    EXPECT_TRUE(gm->isKiri);
    EXPECT_EQ(Mat(lamp().LampuRetingKiri), kuning.get());
    EXPECT_EQ(Mat(lamp().LampuRetingKiriG), kuning.get());
    EXPECT_TRUE(Lit(lamp().Reting));
    EXPECT_EQ(indKiri->color, yellow) << "the indicator lights as the blink starts";
    world.StepSeconds(0.1f);
    gm->TombolLampuKanan();
    EXPECT_FALSE(gm->isKiri);
    EXPECT_TRUE(gm->isKanan);
    EXPECT_EQ(Mat(lamp().LampuRetingKiri), mati.get());
    EXPECT_EQ(Mat(lamp().LampuRetingKiriG), mati.get());
    EXPECT_EQ(Mat(lamp().LampuRetingKanan), kuning.get());
    EXPECT_EQ(Mat(lamp().LampuRetingKananG), kuning.get());
    // Both sides share this light, so it stays on when the signal moves across.
    EXPECT_TRUE(Lit(lamp().Reting));
    world.StepSeconds(0.45f);
    EXPECT_EQ(indKiri->color, kIdle) << "the left blink has ended in its idle colour";
    // A further second makes sure that the ended blink does not start again.
    world.StepSeconds(1.0f);
    EXPECT_EQ(indKiri->color, kIdle);
    EXPECT_EQ(Plays("click"), 2);
}

// A second press on the same side clears the signal. No side is in use after it, so the shared
// light goes off too, unlike when the signal moves to the other side.
TEST_F(LampsTest, LeftSignalOffDarkensItAndSwitchesTheLightOff) {
    gm->TombolLampuKiri();
    gm->TombolLampuKiri();
    EXPECT_FALSE(gm->isKiri);
    EXPECT_EQ(Mat(lamp().LampuRetingKiri), mati.get());
    EXPECT_FALSE(Lit(lamp().Reting));
    // A blink still running would be 0.1 seconds into its second period and lit at this moment.
    world.StepSeconds(0.5f);
    EXPECT_EQ(indKiri->color, kIdle);
}

// The hazard lights clear the left flag and take over its lamps along with those of the right
// side. A second press then darkens all four surfaces and does not bring the earlier signal back.
TEST_F(LampsTest, HazardTakesOverFromASignalAndSwitchesEverythingOff) {
    gm->TombolLampuKiri();
    gm->TombolLampuHazard();
    EXPECT_TRUE(gm->isHazard);
    EXPECT_FALSE(gm->isKiri);
    for (const eng::Renderer* r : {lamp().LampuRetingKiri, lamp().LampuRetingKiriG,
                                   lamp().LampuRetingKanan, lamp().LampuRetingKananG})
        EXPECT_EQ(Mat(r), kuning.get());
    EXPECT_TRUE(Lit(lamp().Reting));
    // 0.1 seconds lies inside the lit half of the first period, which lasts 0.2 seconds.
    world.StepSeconds(0.1f);
    EXPECT_EQ(indKiri->color, yellow);
    EXPECT_EQ(indKanan->color, yellow) << "both indicators blink together";
    gm->TombolLampuHazard();
    EXPECT_FALSE(gm->isHazard);
    for (const eng::Renderer* r : {lamp().LampuRetingKiri, lamp().LampuRetingKiriG,
                                   lamp().LampuRetingKanan, lamp().LampuRetingKananG})
        EXPECT_EQ(Mat(r), mati.get());
    EXPECT_FALSE(Lit(lamp().Reting));
    // Longer than a whole 0.4 second period, so both blinks have had time to end in the idle
    // colour.
    world.StepSeconds(0.5f);
    EXPECT_EQ(indKiri->color, kIdle);
    EXPECT_EQ(indKanan->color, kIdle);
}

// The left press has to darken the right side, which the hazard lights had lit, while keeping the
// left side and the shared light on.
TEST_F(LampsTest, ASignalReplacesTheHazardLights) {
    gm->TombolLampuHazard();
    world.StepSeconds(0.1f);
    gm->TombolLampuKiri();
    EXPECT_TRUE(gm->isKiri);
    EXPECT_FALSE(gm->isHazard);
    EXPECT_EQ(Mat(lamp().LampuRetingKanan), mati.get());
    EXPECT_EQ(Mat(lamp().LampuRetingKananG), mati.get());
    EXPECT_EQ(Mat(lamp().LampuRetingKiri), kuning.get());
    EXPECT_TRUE(Lit(lamp().Reting));
    world.StepSeconds(1.0f);
    EXPECT_EQ(indKanan->color, kIdle) << "the hazard blink has ended";
}

// At 60 frames a second the 120 samples span two seconds. Half a period is 0.2 seconds or 12
// frames, which gives about 60 lit samples and 2 / 0.2 = 10 changes. The tolerance of one covers a
// change that falls on the edge of the sampled span.
TEST_F(LampsTest, ASignalBlinksWithAPeriodOfFourTenthsHalfOn) {
    gm->TombolLampuKanan();
    // Sample the indicator every frame for two seconds and measure its on-time.
    int on = 0, frames = 0, switches = 0;
    // The indicator is lit as soon as the blink starts, so starting with true keeps the first
    // sample from counting as a change.
    bool last = true;
    for (; frames < 120; ++frames) {
        world.StepFrames(1);
        bool lit = indKanan->color == yellow;
        on += lit ? 1 : 0;
        if (lit != last) ++switches;
        last = lit;
    }
    EXPECT_NEAR(static_cast<float>(on) / static_cast<float>(frames), 0.5f, 0.05f);
    EXPECT_NEAR(switches, 10, 1) << "two seconds of a 0.4 s period: ten changes";
    EXPECT_EQ(indKiri->color, kIdle) << "the other side stays idle";
}

// The flag is static, so it outlives a single GameManager. Setting it directly leaves the lamps
// themselves dark, which separates the switch from what is shown. Releasing the brake or leaving
// reverse reads the switch, and so leaves the rear lamps red.
TEST_F(LampsTest, TheHeadLampSwitchCarriesIntoTheNextTripWhileTheLampsAreOff) {
    GameManager::LampuOn = true;  // the last trip ended with the head lamps on
    gm->TombolLampuRem();
    gm->TombolLampuRemMati();
    EXPECT_TRUE(Lit(lamp().LampuNyalaBelakang));
    EXPECT_EQ(Mat(lamp().LampuBelakang), merah.get());
    gm->TombolLampuMundur();
    gm->TombolLampuMundurMati();
    EXPECT_EQ(Mat(lamp().LampuBelakang), merah.get());
}

// The bus is built without the lamp assembly, so the lamp handlers find nothing to switch.
class NoLampTest : public TripTest {
  protected:
    void SetUp() override {
        BusOptions o;
        o.lamp = false;
        StartTrip({}, &o);
    }
};

// The one beep comes from the head lamp button and the four clicks from high beam, left, right and
// hazard; the other handlers called here are silent. Unlike the door and wiper buttons on a bare
// bus, these must leave their flags unchanged, the static LampuOn included.
TEST_F(NoLampTest, LampHandlersOnlyMakeTheirSound) {
    gm->TombolLampuUtama();
    gm->TombolLampuJauh();
    gm->TombolLampuJauhMati();
    gm->TombolLampuKiri();
    gm->TombolLampuKanan();
    gm->TombolLampuHazard();
    gm->TombolLampuStrobo();
    gm->TombolLampuMundur();
    gm->TombolLampuMundurMati();
    EXPECT_EQ(Plays("beep"), 1);
    EXPECT_EQ(Plays("click"), 4);
    EXPECT_FALSE(gm->isShowing);
    EXPECT_FALSE(GameManager::LampuOn);
    EXPECT_FALSE(gm->isKiri || gm->isKanan || gm->isHazard || gm->isStrobo);
    EXPECT_EQ(indLampu->color, kIdle);
    // A blink started by the presses would be in its second lit half after 0.5 seconds, so an idle
    // indicator shows that none is running.
    world.StepSeconds(0.5f);
    EXPECT_EQ(indKiri->color, kIdle) << "nothing blinks";

    // The brake's audio source is separate from the lamp assembly, so its sound has to start and
    // stop here as well.
    gm->TombolLampuRem();
    EXPECT_TRUE(bus.brakeSource->isPlaying()) << "the brake sound still works";
    gm->TombolLampuRemMati();
    EXPECT_FALSE(bus.brakeSource->isPlaying());
    EXPECT_EQ(Plays("brake"), 1);
    EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace trayek::testing

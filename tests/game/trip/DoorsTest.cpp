// Horn, wipers and doors: the door buttons turn each door's target and the per-frame step swings
// the pivots toward it.
#include "engine/animation/Animator.h"
#include "game/frontend/VehicleDoors.h"
#include "game/frontend/VehicleWiper.h"
#include "game/trip/GameManager.h"
#include "tests/game/trip/TripFixture.h"

namespace trayek::testing {
namespace {

using eng::math::AngleAxis;
const eng::Vec3 kUp{0.0f, 1.0f, 0.0f};
const eng::Vec3 kLeft{-1.0f, 0.0f, 0.0f};

class DoorsTest : public TripTest {
  protected:
    // The shut poses are recorded before any button is pressed; the tests compute their open poses
    // from them.
    void SetUp() override {
        StartTrip();
        for (eng::Transform* t : Pivots()) closed.push_back(t->localRotation());
    }
    // The order fixes the meaning of the indices into closed: 0 to 2 are the left group, 3 the
    // right door, 4 PintuAtas and 5 PintuBawah.
    std::vector<eng::Transform*> Pivots() const {
        const VehicleDoors& d = *bus.doors;
        return {d.PintuKiri,  d.PintuDouble1, d.PintuDouble2,
                d.PintuKanan, d.PintuAtas,    d.PintuBawah};
    }
    // Angle between a pivot's pose and the given rotation, in degrees.
    static float Off(const eng::Transform* t, const eng::Quat& q) {
        // An angle has no sign, so 75 degrees either way reads the same. The tests therefore
        // compare with a full target rotation when the direction matters.
        return eng::math::Angle(t->localRotation(), q);
    }
    std::vector<eng::Quat> closed;
};

TEST_F(DoorsTest, TheLeftGroupSwingsOpenAboutItsOwnAxesAndClosesInExponentially) {
    const VehicleDoors& d = *bus.doors;
    gm->BukaPintuKiri();
    EXPECT_TRUE(gm->rotateKiri);
    EXPECT_EQ(Plays("click"), 1);
    world.StepFrames(1);
    EXPECT_FALSE(gm->kiri) << "the target is now the open rotation";
    // Multiplying on the right turns the door about its own axes, starting from the shut pose.
    eng::Quat openKiri = closed[0] * AngleAxis(75.0f, kUp);
    eng::Quat openD1 = closed[1] * AngleAxis(-75.0f, kUp);
    eng::Quat openD2 = closed[2] * AngleAxis(165.0f, kUp);
    // The target jumps to the open rotation at once, while the pivot itself trails behind it.
    EXPECT_LT(eng::math::Angle(gm->Rotasi_Pintu_Kiri, openKiri), 0.01f);
    // Each frame covers about 2 x frame time of what is left: after one frame ~1/30 of the way.
    EXPECT_NEAR(Off(d.PintuKiri, closed[0]), 75.0f / 30.0f, 0.5f);
    float before = Off(d.PintuKiri, openKiri);
    world.StepFrames(1);
    // What is left shrinks by a factor of 1 - 2/60 per frame: about 72.5 degrees become about
    // 70.1.
    EXPECT_NEAR(Off(d.PintuKiri, openKiri), before * (1.0f - 2.0f / 60.0f), 0.3f);
    // After 300 frames about 0.00004 of the swing is left, under 0.01 degrees even for the 165
    // degree leaf.
    world.StepSeconds(5.0f);
    EXPECT_LT(Off(d.PintuKiri, openKiri), 0.5f);
    EXPECT_LT(Off(d.PintuDouble1, openD1), 0.5f);
    EXPECT_LT(Off(d.PintuDouble2, openD2), 0.5f);
    EXPECT_LT(Off(d.PintuKanan, closed[3]), 0.01f) << "the other doors stay shut";

    gm->BukaPintuKiri();
    world.StepSeconds(5.0f);
    EXPECT_TRUE(gm->kiri);
    EXPECT_LT(Off(d.PintuKiri, closed[0]), 0.5f);
    EXPECT_LT(Off(d.PintuDouble2, closed[2]), 0.5f);
}

// Three frames open the door by about 75 x (1 - 0.967 x 0.967 x 0.967), or 7.2 degrees, which is
// why 10 is a fair limit. The widest angle is sampled in each frame, since the end pose alone
// would not reveal an overshoot.
TEST_F(DoorsTest, TwoQuickPressesTurnTheTargetBackAndNeverPastTheOpenAngle) {
    const VehicleDoors& d = *bus.doors;
    gm->BukaPintuKiri();
    world.StepFrames(3);
    gm->BukaPintuKiri();
    float widest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        world.StepFrames(1);
        widest = std::max(widest, Off(d.PintuKiri, closed[0]));
    }
    EXPECT_LT(widest, 10.0f) << "it turned back long before the open angle";
    EXPECT_LT(Off(d.PintuKiri, closed[0]), 0.5f);
    // The second press returns to the recorded shut rotation and does not add another turn to the
    // open one.
    EXPECT_LT(eng::math::Angle(gm->Rotasi_Pintu_Kiri, closed[0]), 0.01f);
}

// The right door turns about the up axis, the other two about the left axis, and the bay goes 60
// degrees the opposite way from the hatch. A second round of presses has to bring all three back
// to their recorded poses.
TEST_F(DoorsTest, RightDoorHatchAndLuggageBayOpenByTheirOwnAnglesAndAxes) {
    const VehicleDoors& d = *bus.doors;
    gm->BukaPintuKanan();
    gm->BukaPintuAtas();
    gm->BukaPintuBawah();
    EXPECT_EQ(Plays("click"), 3);
    world.StepSeconds(5.0f);
    EXPECT_LT(Off(d.PintuKanan, closed[3] * AngleAxis(-75.0f, kUp)), 0.5f);
    EXPECT_LT(Off(d.PintuAtas, closed[4] * AngleAxis(-75.0f, kLeft)), 0.5f);
    EXPECT_LT(Off(d.PintuBawah, closed[5] * AngleAxis(60.0f, kLeft)), 0.5f);
    EXPECT_NEAR(Off(d.PintuBawah, closed[5]), 60.0f, 0.5f);
    EXPECT_LT(Off(d.PintuKiri, closed[0]), 0.01f);
    gm->BukaPintuKanan();
    gm->BukaPintuAtas();
    gm->BukaPintuBawah();
    world.StepSeconds(5.0f);
    EXPECT_LT(Off(d.PintuKanan, closed[3]), 0.5f);
    EXPECT_LT(Off(d.PintuAtas, closed[4]), 0.5f);
    EXPECT_LT(Off(d.PintuBawah, closed[5]), 0.5f);
    // True stands for a target that is shut, the state before the first press.
    EXPECT_TRUE(gm->kanan && gm->atas && gm->bawah);
}

// The two sounds are pressed in turn so that their counts can be told apart. The volume gets a
// tolerance because 0.8 has no exact float form.
TEST_F(DoorsTest, HornsPlayOnceAtEightTenthsWithoutAClick) {
    gm->TombolHorn();
    gm->TombolSpecialHorn();
    gm->TombolHorn();
    EXPECT_EQ(Plays("horn"), 2);
    EXPECT_EQ(Plays("special"), 1);
    EXPECT_NEAR(LastVolume("horn"), 0.8f, 1e-6f);
    EXPECT_EQ(Plays("click"), 0);
}

// One button switches both animators and the sound object together, and unlike the horns it clicks
// on both presses.
TEST_F(DoorsTest, WipersRunTheirAnimatorsAndSoundWhileOn) {
    gm->TombolWiper();
    EXPECT_TRUE(gm->isWiper);
    EXPECT_TRUE(bus.wiperKiri->enabled());
    EXPECT_TRUE(bus.wiperKanan->enabled());
    EXPECT_TRUE(bus.wiper->SuaraWiper->activeSelf());
    gm->TombolWiper();
    EXPECT_FALSE(bus.wiperKiri->enabled());
    EXPECT_FALSE(bus.wiperKanan->enabled());
    EXPECT_FALSE(bus.wiper->SuaraWiper->activeSelf());
    EXPECT_EQ(Plays("click"), 2);
}

// Starts the same trip on a bus built without doors and wipers, so the handlers run with those
// parts absent.
class BareBusTest : public TripTest {
  protected:
    void SetUp() override {
        BusOptions o;
        o.doors = false;
        o.wiper = false;
        StartTrip({}, &o);
    }
};

// On the bus with doors, kiri turned false within one frame. Here five frames pass and it keeps
// its shut value, while the request flags stay set because no door step acts on them. The presses
// must also log no error.
TEST_F(BareBusTest, WithoutDoorsOrWipersTheButtonsFlipTheirFlagsAndClick) {
    gm->BukaPintuKiri();
    gm->BukaPintuBawah();
    gm->TombolWiper();
    world.StepFrames(5);
    EXPECT_TRUE(gm->rotateKiri);
    EXPECT_TRUE(gm->rotateBawah);
    EXPECT_TRUE(gm->kiri) << "no door step runs, so no target turns";
    EXPECT_TRUE(gm->isWiper);
    EXPECT_EQ(Plays("click"), 3);
    EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace trayek::testing

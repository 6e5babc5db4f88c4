// Junction lights: the crossroads' 49-second and the T-junction's 36-second cycles, long frames,
// heads switched by hand, paused time, and the light set chosen by the traffic side.
#include <ostream>
#include <string>

#include "engine/core/Time.h"
#include "game/traffic/JunctionCycle.h"
#include "game/traffic/Perempatan.h"
#include "game/traffic/Pertigaan.h"
#include "game/traffic/TrafficLightManager.h"
#include "game/trip/GameManager.h"
#include "tests/game/traffic/TrafficWorld.h"

namespace trayek::testing {
namespace {

// The heads sit in arrays indexed from 1, so slot 0 stays null and size 5 covers the four heads of
// a crossroads. Building a second junction through Junction() overwrites the slots, so Lights()
// reports on the heads made last.
class JunctionTest : public TrafficTest {
  protected:
    // Some tests cross several phases in one call, up to 31 seconds. A lower maximum would cut
    // such a frame short, and the timer would fall behind the times the tests expect.
    JunctionTest() { engine().time().maximumDeltaTime = 60.0f; }  // long frames pass unclamped

    // The type J picks the Wire overload, and `heads` has to match it: 4 for Perempatan, 3 for
    // Pertigaan. Too few would wire null or the heads of an earlier junction. The heads are not
    // parented to the junction, so switching the junction's parent off leaves their own active
    // flags alone.
    template <class J>
    J* Junction(int heads, eng::GameObject* parent = nullptr) {
        auto* j = world.CreateWith<J>("Junction");
        if (parent) j->transform().SetParent(&parent->transform(), false);
        for (int k = 1; k <= heads; ++k) {
            merah[k] = world.Create("Merah" + std::to_string(k));
            hijau[k] = world.Create("Hijau" + std::to_string(k));
            merah[k]->SetTag("LampuMerah");
        }
        Wire(*j);
        return j;
    }
    void Wire(Perempatan& j) {
        j.Merah1 = merah[1], j.Hijau1 = hijau[1], j.Merah2 = merah[2], j.Hijau2 = hijau[2];
        j.Merah3 = merah[3], j.Hijau3 = hijau[3], j.Merah4 = merah[4], j.Hijau4 = hijau[4];
    }
    void Wire(Pertigaan& j) {
        j.Merah1 = merah[1], j.Hijau1 = hijau[1], j.Merah2 = merah[2], j.Hijau2 = hijau[2];
        j.Merah3 = merah[3], j.Hijau3 = hijau[3];
    }
    /// "G" for a green head, "R" for a red one, "?" for anything else, heads 1..n.
    std::string Lights(int heads) const {
        std::string s;
        for (int k = 1; k <= heads; ++k) {
            // A pair counts only when exactly one of its two objects is active. Both on or both
            // off gives '?', which matches no expected string, so each comparison also checks that
            // red and green never agree.
            const bool r = merah[k]->activeSelf(), g = hijau[k]->activeSelf();
            s += g && !r ? 'G' : r && !g ? 'R' : '?';
        }
        return s;
    }
    void Frame(float dt) { engine().Frame(dt); }

    eng::GameObject* merah[5] = {};
    eng::GameObject* hijau[5] = {};
};

// `t` is the time since the junction started, not the length of a frame; the loops below turn it
// into frame lengths by subtracting the previous entry.
struct Phase {
    float t;
    const char* lights;
};

// A green of 10 plus an all-red of 3 makes 13 seconds per head, so head k turns green at 13 * (k -
// 1): head 3 at 26, until 36. A boundary belongs to the phase it opens, hence all red at exactly
// 10.0. No all-red follows the last green, which gives 3 * 13 + 10 = 49 for four heads and 2 * 13
// + 10 = 36 for three.
TEST(JunctionCycleTest, ThePhaseTableOfThreeAndFourHeadsStartsEachPhaseAtItsBoundary) {
    struct Case {
        int heads;
        float t;
        int green;  // 0: all red, -1: nothing shown
    };
    const Case cases[] = {
        {4, -0.5f, -1}, {4, 0.0f, 1},   {4, 9.99f, 1},  {4, 10.0f, 0},  {4, 12.99f, 0},
        {4, 13.0f, 2},  {4, 23.0f, 0},  {4, 26.0f, 3},  {4, 35.99f, 3}, {4, 36.0f, 0},
        {4, 39.0f, 4},  {4, 48.99f, 4}, {3, 0.0f, 1},   {3, 10.0f, 0},  {3, 13.0f, 2},
        {3, 23.0f, 0},  {3, 26.0f, 3},  {3, 35.99f, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JunctionCycle(c.heads).GreenAt(c.t), c.green) << c.heads << " heads at " << c.t;
    EXPECT_FLOAT_EQ(JunctionCycle(4).length(), 49.0f);
    EXPECT_FLOAT_EQ(JunctionCycle(3).length(), 36.0f);
}

// The samples lie 0.1 to either side of most boundaries, because summed float frames need not land
// exactly on them.
TEST_F(JunctionTest, TheCrossroadsGivesEachHead10SecondsOfGreenWith3SecondsAllRedBetween) {
    Junction<Perempatan>(4);
    const Phase phases[] = {{0.5f, "GRRR"},  {9.9f, "GRRR"},  {10.1f, "RRRR"}, {12.9f, "RRRR"},
                            {13.1f, "RGRR"}, {22.9f, "RGRR"}, {23.1f, "RRRR"}, {26.1f, "RRGR"},
                            {35.9f, "RRGR"}, {36.1f, "RRRR"}, {39.1f, "RRRG"}, {48.9f, "RRRG"}};
    float now = 0.0f;
    for (const Phase& p : phases) {
        Frame(p.t - now);
        now = p.t;
        EXPECT_EQ(Lights(4), p.lights) << "at " << p.t;
    }
    // Past 49 the timer starts again; the lights wait for the next frame.
    Frame(0.2f);
    EXPECT_EQ(Lights(4), "RRRG");
    Frame(0.1f);
    EXPECT_EQ(Lights(4), "GRRR");
}

TEST_F(JunctionTest, TheTJunctionCyclesItsThreeHeadsIn36Seconds) {
    auto* j = Junction<Pertigaan>(3);
    const Phase phases[] = {{1.0f, "GRR"},  {10.5f, "RRR"}, {13.5f, "RGR"},
                            {23.5f, "RRR"}, {26.5f, "RRG"}, {35.9f, "RRG"}};
    float now = 0.0f;
    for (const Phase& p : phases) {
        Frame(p.t - now);
        now = p.t;
        EXPECT_EQ(Lights(3), p.lights) << "at " << p.t;
    }
    Frame(0.2f);
    // 35.9 + 0.2 = 36.1 passes the end of the cycle, and the timer becomes 0, not 0.1: the
    // overshoot is dropped.
    EXPECT_FLOAT_EQ(j->timer, 0.0f);
    EXPECT_EQ(Lights(3), "RRG");
    Frame(0.1f);
    EXPECT_EQ(Lights(3), "GRR");
}

TEST_F(JunctionTest, ALongFrameLandsInTheNextPhaseOrOnlyResetsTheCycle) {
    auto* j = Junction<Perempatan>(4);
    Frame(9.0f);
    EXPECT_EQ(Lights(4), "GRRR");
    // 9 + 5 = 14 falls in head 2's green (13 to 23); the all-red from 10 to 13 is never shown. The
    // next frame reaches 14 + 31 = 45, inside head 4's green.
    Frame(5.0f);
    EXPECT_EQ(Lights(4), "RGRR") << "over the all-red gap straight into the next green";
    Frame(31.0f);
    EXPECT_EQ(Lights(4), "RRRG");
    Frame(6.0f);  // to 51: past the end of the cycle
    EXPECT_FLOAT_EQ(j->timer, 0.0f);
    EXPECT_EQ(Lights(4), "RRRG") << "the reset frame leaves the lights";
    Frame(0.02f);
    EXPECT_EQ(Lights(4), "GRRR");
}

TEST_F(JunctionTest, AHeadSwitchedByHandIsSetRightOnTheNextFrame) {
    Junction<Perempatan>(4);
    Frame(1.0f);
    // Heads 1 and 3 now have both lights on, which would read as '?'. No phase boundary lies
    // between 1.0 and 1.02, so the lights must be set on every ordinary frame and not just when
    // the phase changes.
    merah[1]->SetActive(true);
    hijau[3]->SetActive(true);
    Frame(0.02f);
    EXPECT_EQ(Lights(4), "GRRR");
}

TEST_F(JunctionTest, PausedGameTimeFreezesTheLights) {
    auto* j = Junction<Perempatan>(4);
    Frame(9.5f);
    eng::Time::SetTimeScale(0.0f);
    // At normal speed these frames would add 10 seconds and reach 19.5, in head 2's green, so a
    // timer still at 9.5 shows that it runs on scaled time.
    for (int i = 0; i < 100; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(j->timer, 9.5f);
    EXPECT_EQ(Lights(4), "GRRR");
    eng::Time::SetTimeScale(1.0f);
    Frame(1.0f);
    EXPECT_EQ(Lights(4), "RRRR");
}

TEST_F(JunctionTest, OnlyTheLightSetOfTheTrafficSideIsOnAndRuns) {
    struct Case {
        bool controller;
        LajurTraffic side;
        bool kiriOn;
    };
    for (const Case c : {Case{true, LajurTraffic::LajurKanan, false},
                         Case{true, LajurTraffic::LajurKiri, true}, Case{false, {}, true}}) {
        eng::GameObject* kiri = world.Create("PerempatanKiri");
        eng::GameObject* kanan = world.Create("PerempatanKanan");
        auto* lightsKiri = Junction<Perempatan>(4, kiri);
        // Made without Junction(), so this one has no heads wired and the arrays keep those of the
        // other set; the test reads only its timer.
        auto* lightsKanan = world.CreateWith<Perempatan>("JunctionKanan");
        lightsKanan->transform().SetParent(&kanan->transform(), false);
        GameManager* gm = c.controller ? TripController(c.side) : nullptr;
        auto* manager = world.CreateWith<TrafficLightManager>("TrafficLightManager");
        manager->PerempatanKiri = kiri;
        manager->PerempatanKanan = kanan;
        // Both frames count: a timer above zero in the switched-off set fails the test, so the
        // choice has to be made before that set's controller runs for the first time.
        Frame(0.5f);
        Frame(0.5f);
        EXPECT_EQ(kiri->activeSelf(), c.kiriOn);
        EXPECT_EQ(kanan->activeSelf(), !c.kiriOn);
        // The test never assigns this field, so the manager has to find the trip controller
        // itself, and it stays null when there is none.
        EXPECT_EQ(manager->gameManager.get(), gm);
        // The controllers of the switched-off set do not run.
        EXPECT_EQ(lightsKiri->timer > 0.0f, c.kiriOn);
        EXPECT_EQ(lightsKanan->timer > 0.0f, !c.kiriOn);
        for (eng::GameObject* o : {kiri, kanan, &manager->gameObject()})
            engine().DestroyImmediate(o);
        // A controller left over from the second case would be found in the third, which is meant
        // to run without one.
        if (gm) engine().DestroyImmediate(&gm->gameObject());
    }
}

}  // namespace
}  // namespace trayek::testing

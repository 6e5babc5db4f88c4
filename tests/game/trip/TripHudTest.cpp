// The trip controller's first-frame and per-frame steps: fare, money display, steering and traffic
// choice, the hide-controls button, the screen fades, the context buttons and the finish.
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/input/GameInput.h"
#include "game/route/KapalManager.h"
#include "game/route/KapalWalk.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PickupManager.h"
#include "game/route/SpawnManager.h"
#include "game/trip/GameManager.h"
#include "packages/vehicle/VehicleSound.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"
#include "tests/game/trip/TripFixture.h"

namespace trayek::testing {
namespace {

using eng::PlayerPrefs;
using TripHudTest = TripTest;

// ---- fare and money ----

struct FareCase {
    // City numbers run from 1 to 8, which leaves 0 free to mean that the key is not written at
    // all.
    int origin, destination;  // 0: key absent
    int fare;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// FareCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FareCase& c, std::ostream* os) {
    *os << "city " << c.origin << " to city " << c.destination << " pays " << c.fare;
}

// GoogleTest wants names of letters, digits and underscores that are unique within the suite. The
// fare is not part of the name, so a second row with the same pair of cities would clash.
std::string FareCaseName(const ::testing::TestParamInfo<FareCase>& p) {
    return "From" + std::to_string(p.param.origin) + "To" + std::to_string(p.param.destination);
}

class FareTest : public TripTest, public ::testing::WithParamInterface<FareCase> {};

// The fare is the distance in city numbers times 500, whatever the direction: 3 to 7 is 4 x 500 =
// 2000, and 8 to 1 pays the same 3500 as 1 to 8. A missing key counts as 0, so no origin and
// destination 5 pays 2500.
TEST_P(FareTest, TheFareIs500PerCityBetweenOriginAndDestination) {
    const FareCase& c = GetParam();
    // Having money stored makes this a returning player. Without the key the start would count as
    // a first run, whose reset also removes the trip keys.
    PlayerPrefs::SetInt("Currency", 100);
    if (c.origin) PlayerPrefs::SetInt("OriginID", c.origin);
    if (c.destination) PlayerPrefs::SetInt("DestinationID", c.destination);
    StartTrip();
    EXPECT_EQ(gm->TotalGaji, c.fare);
    EXPECT_EQ(gajiText->text, std::to_string(c.fare)) << "a plain integer, no grouping";
}

INSTANTIATE_TEST_SUITE_P(Trips, FareTest,
                         ::testing::Values(FareCase{3, 7, 2000}, FareCase{1, 2, 500},
                                           FareCase{1, 8, 3500}, FareCase{8, 1, 3500},
                                           FareCase{2, 7, 2500}, FareCase{0, 5, 2500},
                                           FareCase{4, 4, 0}, FareCase{0, 0, 0}),
                         FareCaseName);

// The distance from -2147483648 to 8 is 2147483656, which does not fit an int even before it is
// multiplied by 500. The fare is expected to stop at the largest int, and the bad key to be named
// in the log.
TEST_F(TripHudTest, AFareFromADamagedStoreIsReportedAndDoesNotOverflow) {
    PlayerPrefs::SetInt("Currency", 100);
    PlayerPrefs::SetInt("OriginID", std::numeric_limits<int32_t>::min());
    PlayerPrefs::SetInt("DestinationID", 8);
    StartTrip();
    EXPECT_EQ(gm->TotalGaji, std::numeric_limits<int>::max());
    EXPECT_TRUE(world.Logged("stored OriginID -2147483648 is not a city number"));
}

// Nothing is stored beforehand, which is what makes this a first start. The balance is shown with
// thousands separators, unlike the fare, which FareTest expects as bare digits.
TEST_F(TripHudTest, AFirstStartResetsTheStoreAndShowsTheMoneyGrouped) {
    StartTrip();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"Currency"})
        << "the trip keys written at wake go with the new-player reset";
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 4000);
    EXPECT_EQ(uangText->text, "4,000");
    PlayerPrefs::SetInt("Currency", 1234567);  // spent or earned elsewhere: the HUD reloads it
    // One frame is enough, because the balance is read from the store again on each frame and not
    // just at the start.
    world.StepFrames(1);
    EXPECT_EQ(uangText->text, "1,234,567");
}

// ---- steering and traffic choice ----

struct ChoiceCase {
    // The flags are the expected active states of the groups, in the order the test checks them.
    // Steering has two groups, so its rows leave out the third flag, which then defaults to false.
    const char* stored;  // nullptr: key absent
    bool first, second, third;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    // The null check comes first because streaming a null char pointer is undefined. The quotes
    // keep an empty string visible in the output.
    if (c.stored)
        *os << "stored \"" << c.stored << "\"";
    else
        *os << "no key";
}

// The stored word itself ("tilt" and "Tilt" are different cases), or what stands for none.
std::string ChoiceCaseName(const ::testing::TestParamInfo<ChoiceCase>& p) {
    if (!p.param.stored) return "NoKey";
    return *p.param.stored ? p.param.stored : "Empty";
}

class SteeringTest : public TripTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SteeringTest, TheStoredModeShowsItsControlGroup) {
    const ChoiceCase& c = GetParam();
    // A null skips the write, so the key is really absent, while "" stores an empty value. The two
    // are separate cases.
    if (c.stored) PlayerPrefs::SetString("Setir", c.stored);
    StartTrip();  // the scene lays out both groups switched on
    EXPECT_EQ(kontrolSetir->activeSelf(), c.first);
    EXPECT_EQ(kontrolTombol->activeSelf(), c.second);
}

// No key and an empty value both fall back to the "Setir" group. "Tilt" hides both groups. The
// match is case-sensitive, so "tilt" is as unknown as "Joystick", and an unknown word touches
// neither group: both stay on as the scene laid them out.
INSTANTIATE_TEST_SUITE_P(
    Modes, SteeringTest,
    ::testing::Values(ChoiceCase{nullptr, true, false}, ChoiceCase{"", true, false},
                      ChoiceCase{"Setir", true, false}, ChoiceCase{"Tombol", false, true},
                      ChoiceCase{"Tilt", false, false}, ChoiceCase{"tilt", true, true},
                      ChoiceCase{"Joystick", true, true}),
    ChoiceCaseName);

class TrafficChoiceTest : public TripTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The three flags stand for low, medium and high, in that order.
TEST_P(TrafficChoiceTest, TheStoredLevelSwitchesOnOneGroupAndLeavesTheOthers) {
    const ChoiceCase& c = GetParam();
    if (c.stored) PlayerPrefs::SetString("Traffic", c.stored);
    StartTrip();  // the scene lays out all three groups switched off
    EXPECT_EQ(trafficLow->activeSelf(), c.first);
    EXPECT_EQ(trafficMedium->activeSelf(), c.second);
    EXPECT_EQ(trafficHigh->activeSelf(), c.third);
}

// A missing key means medium. The stored word for the top level is "High", although the
// controller's field is spelled TrafficHight; "Hight" and "low" match nothing and leave all three
// groups off.
INSTANTIATE_TEST_SUITE_P(Levels, TrafficChoiceTest,
                         ::testing::Values(ChoiceCase{nullptr, false, true, false},
                                           ChoiceCase{"Low", true, false, false},
                                           ChoiceCase{"Medium", false, true, false},
                                           ChoiceCase{"High", false, false, true},
                                           ChoiceCase{"Hight", false, false, false},
                                           ChoiceCase{"low", false, false, false}),
                         ChoiceCaseName);

// Does the work of StartTrip by hand, because the high group has to be switched on after the scene
// is built and before the controller wakes.
TEST_F(TripHudTest, TrafficChoiceNeverSwitchesAGroupOff) {
    BuildScene();
    bus = MakeBus({}, spawns[0]->transform().position());
    trafficHigh->SetActive(true);
    PlayerPrefs::SetString("Traffic", "Low");
    // No frame is stepped after this, so the checks below also show that the traffic choice is
    // made while the controller wakes.
    gm = MakeTrip();
    EXPECT_TRUE(trafficLow->activeSelf());
    EXPECT_TRUE(trafficHigh->activeSelf()) << "the scene's own choice stays";
}

// ---- hide controls ----

TEST_F(TripHudTest, HideControlsFadesThePanelOutAndBackInWithAClickEachTime) {
    StartTrip();
    // The checks below assume a fully visible panel, so the test stops here if it starts
    // otherwise.
    ASSERT_EQ(panelSembunyi->alpha(), 1.0f);
    gm->SembunyiKontrol();
    EXPECT_TRUE(gm->isKontrol);
    EXPECT_EQ(panelSembunyi->alpha(), 0.0f);
    gm->SembunyiKontrol();
    EXPECT_FALSE(gm->isKontrol);
    EXPECT_EQ(panelSembunyi->alpha(), 1.0f);
    EXPECT_EQ(Plays("click"), 2);
    // A half-faded panel moves by a whole step and is held inside 0..1.
    panelSembunyi->SetAlpha(0.4f);
    // isKontrol is false again at this point, so this call hides: 0.4 - 1 would be -0.6 and is
    // held at 0. The next call adds 1 and lands exactly on 1.
    gm->SembunyiKontrol();
    EXPECT_EQ(panelSembunyi->alpha(), 0.0f);
    gm->SembunyiKontrol();
    EXPECT_EQ(panelSembunyi->alpha(), 1.0f);
}

// ---- fades ----

class FadeTest : public TripTest {
  protected:
    // A trip whose own first-frame fade found no image, so the test's fade runs alone.
    void SetUp() override {
        StartTrip([](GameManager& g) { g.screenFade = nullptr; });
        // Given back after StartTrip has stepped its frame. Any earlier and the controller's own
        // fade would write the same alpha as the fade under test.
        gm->screenFade = screenFade;
    }
    float alpha() const { return screenFade->color.a; }
};

TEST_F(FadeTest, FadeInAtHalfSpeedCoversTheViewInAbout120FramesAndKeepsTheTint) {
    // The routine runs up to its first wait inside this call. The image starts at alpha 1 from the
    // tint, so a value of 0.5 / 60, about 0.0083, shows both the reset to 0 and the first step.
    gm->StartRoutine(gm->ScreenFadeIn(0.5f));
    EXPECT_NEAR(alpha(), 0.5f / 60.0f, 1e-5f) << "starts from 0 and steps at once";
    int frames = 0;
    // Full cover takes 1 / (0.5 / 60) = 120 steps, and one is already done, so about 119 remain;
    // the bounds leave room for rounding. The limit of 1000 keeps a stuck fade from hanging the
    // test.
    while (alpha() < 1.0f && frames < 1000) {
        world.StepFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, 118);
    EXPECT_LE(frames, 121);
    float end = alpha();
    // The last step may overshoot 1, but by less than one step of 0.0083.
    EXPECT_LT(end, 1.01f);
    world.StepFrames(10);
    EXPECT_EQ(alpha(), end) << "the routine has ended";
    // Converting to Vec3 drops the alpha, so just the tint is compared.
    EXPECT_EQ(eng::Vec3(screenFade->color), eng::Vec3(kFadeTint));
}

TEST_F(FadeTest, FadeOutAtFullSpeedUncoversTheViewInAboutOneSecond) {
    // Set to the opposite of the expected start, so the check after the call proves that the
    // routine itself puts the alpha at 1.
    screenFade->color.a = 0.0f;
    gm->StartRoutine(gm->ScreenFadeOut(1.0f));
    EXPECT_GT(alpha(), 0.98f) << "starts from 1";
    // With the step taken at the start this makes 58 steps of 1/60, leaving about 0.033. Three
    // more make 61, one beyond the 60 that are needed, which absorbs rounding.
    world.StepFrames(57);
    EXPECT_GT(alpha(), 0.0f);
    world.StepFrames(3);
    EXPECT_LE(alpha(), 0.0f);
    EXPECT_EQ(eng::Vec3(screenFade->color), eng::Vec3(kFadeTint));
}

// At speed 0 the alpha would never reach its end and the routine would not finish. The refusal
// comes before the starting value is written, so the alpha keeps its 0.25.
TEST_F(FadeTest, AFadeWithoutSpeedIsRefused) {
    screenFade->color.a = 0.25f;
    gm->StartRoutine(gm->ScreenFadeIn(0.0f));
    world.StepFrames(3);
    EXPECT_EQ(alpha(), 0.25f);
    EXPECT_TRUE(world.Logged("ScreenFadeIn needs a speed above 0"));
}

TEST_F(TripHudTest, TheFirstFrameUncoversTheViewOverTwoSeconds) {
    StartTrip();
    EXPECT_GT(screenFade->color.a, 0.98f);
    world.StepSeconds(1.0f);
    EXPECT_NEAR(screenFade->color.a, 0.5f, 0.02f);
    world.StepSeconds(1.05f);
    EXPECT_LE(screenFade->color.a, 0.0f);
    EXPECT_EQ(gm->originalColor, kIdle)
        << "the idle colour of the indicators is taken on the first frame";
}

// ---- context buttons ----

TEST_F(TripHudTest, ThePassengerButtonFollowsTheStopFlagAndTheStopIsCopied) {
    StartTrip();
    EXPECT_FALSE(buttonBukaPintu->activeSelf()) << "no stop: hidden from the first frame";
    eng::GameObject* sign = world.Create("Tanda");
    eng::GameObject* group = world.Create("Rombongan");
    eng::GameObject* a = world.Create("A");
    eng::GameObject* b = world.Create("B");
    // The test writes the sensor's fields itself instead of driving the bus to a stop; the
    // controller picks them up on the next frame.
    bus.stops->Penumpang = true;
    bus.stops->Tanda = sign;
    bus.stops->Barang = group;
    bus.stops->daftarPenumpang = {a, b};
    world.StepFrames(1);
    EXPECT_TRUE(gm->Penumpang);
    EXPECT_TRUE(buttonBukaPintu->activeSelf());
    EXPECT_EQ(gm->Tanda.get(), sign);
    EXPECT_EQ(gm->Barang.get(), group);
    ASSERT_EQ(gm->daftarPenumpang.size(), 2u);
    EXPECT_EQ(gm->daftarPenumpang[1].get(), b);
    bus.stops->Penumpang = false;
    // The sensor's own reference is cleared together with the flag, yet the controller keeps its
    // copy: it does not take over a null when the flag is off.
    bus.stops->Tanda = nullptr;
    world.StepFrames(1);
    EXPECT_FALSE(buttonBukaPintu->activeSelf());
    EXPECT_EQ(gm->Tanda.get(), sign) << "the last stop is remembered";
}

TEST_F(TripHudTest, TheFerryButtonFollowsItsFlagAndTakesTheFerrysFollower) {
    StartTrip();
    EXPECT_FALSE(buttonKapal->activeSelf());
    eng::GameObject* ferry = world.Create("Kapal");
    auto* mover = ferry->AddComponent<pkg::WaypointMover>();
    // Kept disabled so that the ferry does not set off during the test; the controller still has
    // to find the component.
    mover->SetEnabled(false);
    eng::GameObject* trigger = world.Create("Naik");
    bus.ferry->KapalMaju = true;
    bus.ferry->Tanda = trigger;
    bus.ferry->Barang = bus.ferry->Parent = ferry;
    world.StepFrames(1);
    EXPECT_TRUE(buttonKapal->activeSelf());
    EXPECT_EQ(gm->Tanda.get(), trigger);
    EXPECT_EQ(gm->Barang.get(), ferry);
    EXPECT_EQ(gm->waypointMover.get(), mover);
    bus.ferry->KapalMaju = false;
    world.StepFrames(1);
    EXPECT_FALSE(buttonKapal->activeSelf());
}

// The door button opens the shut door between the deck and the quay: the stern before the voyage,
// the bow after it, none under way. Unlike the sail button it leaves the boarding trigger where it
// is, so the bus still stands on the boarding point and can sail.
TEST_F(TripHudTest, TheFerryDoorButtonOpensTheShutDoorOntoTheQuayAndTheBusCanStillSail) {
    StartTrip();
    eng::GameObject* doorButton = world.Create("TombolPintuKapal");
    // As a child of the sail button, the door button is visible only while its parent is. The
    // checks on it therefore use activeInHierarchy, which takes the parent into account, and not
    // activeSelf.
    doorButton->transform().SetParent(&buttonKapal->transform(), false);
    gm->ButtonPintuKapal = doorButton;
    eng::GameObject* ferry = world.Create("Kapal");
    auto* walk = ferry->AddComponent<KapalWalk>();
    // Hinges a door to the ferry with an animator that starts in "Tertutup". The states have no
    // clips; the test needs just their names, which it checks with IsName.
    auto door = [&](const char* name) {
        eng::GameObject* hinge = world.Create(name);
        hinge->transform().SetParent(&ferry->transform(), false);
        auto* animator = hinge->AddComponent<eng::Animator>();
        animator->states = {{"Tertutup", nullptr}, {"Buka", nullptr}, {"Tutup", nullptr}};
        animator->defaultState = "Tertutup";
        return animator;
    };
    walk->animPintuBelakang = door("PintuBelakang");
    walk->animPintuDepan = door("PintuDepan");
    // Five metres at 10 m/s: half a second under way.
    eng::GameObject* route = world.Create("Jalur");
    route->AddComponent<pkg::WaypointPath>();
    for (float z : {0.0f, 5.0f}) {
        eng::Transform& point = world.Create("Titik")->transform();
        point.SetParent(&route->transform(), false);
        point.SetLocalPosition(eng::Vec3(0.0f, 0.0f, z));
    }
    auto* mover = ferry->AddComponent<pkg::WaypointMover>();
    mover->path = route->GetComponent<pkg::WaypointPath>();
    mover->speed = 10.0f;
    // The mover's enabled flag is what separates waiting from sailing here: off means at the quay,
    // and switching it on further down starts the voyage.
    mover->SetEnabled(false);
    eng::GameObject* trigger = world.Create("TandaKapal");
    trigger->transform().SetParent(&ferry->transform(), false);
    world.StepFrames(1);  // the ferry waits with its stern door open
    ASSERT_TRUE(walk->animPintuBelakang->IsName("Buka"));

    bus.ferry->KapalMaju = true;
    bus.ferry->Tanda = trigger;
    bus.ferry->Barang = bus.ferry->Parent = ferry;
    world.StepFrames(1);
    EXPECT_TRUE(buttonKapal->activeSelf());
    // The stern door is the chosen one even while it stands open; it is the button that stays
    // hidden until the door is shut.
    EXPECT_EQ(gm->animPintu.get(), walk->animPintuBelakang);
    EXPECT_FALSE(doorButton->activeInHierarchy()) << "the stern door already lies on the quay";

    // A stern door shut at the quay: offered, and opening it keeps the boarding point.
    walk->animPintuBelakang->Play("Tutup");
    world.StepFrames(1);
    ASSERT_TRUE(doorButton->activeInHierarchy());
    // Remembered before the press, so that the comparison below can show that the trigger did not
    // move.
    const eng::Vec3 boarding = trigger->transform().position();
    // No frame is stepped before the checks, so the door has to change state within the call
    // itself.
    gm->TombolPintuKapal();
    EXPECT_TRUE(walk->animPintuBelakang->IsName("Buka"));
    EXPECT_FALSE(walk->animPintuDepan->IsName("Buka")) << "the bow lies over the water";
    EXPECT_EQ(trigger->transform().position(), boarding);
    world.StepFrames(1);
    EXPECT_FALSE(doorButton->activeInHierarchy());
    EXPECT_TRUE(gm->KapalMaju);
    EXPECT_TRUE(buttonKapal->activeSelf()) << "the sail button stays";

    // Under way no door is offered; at the far quay the shut bow door is.
    mover->SetEnabled(true);
    world.StepFrames(1);
    EXPECT_EQ(gm->animPintu.get(), nullptr);
    EXPECT_FALSE(doorButton->activeInHierarchy());
    // A press with no door chosen has to do nothing; in particular it must not open the bow over
    // the water.
    gm->TombolPintuKapal();
    EXPECT_FALSE(walk->animPintuDepan->IsName("Buka"));
    // One second, twice the half second that the route takes, so the ferry has surely arrived.
    world.StepFrames(60);
    ASSERT_TRUE(mover->finished());
    EXPECT_EQ(gm->animPintu.get(), walk->animPintuDepan);
    EXPECT_TRUE(doorButton->activeInHierarchy());
    gm->TombolPintuKapal();
    EXPECT_TRUE(walk->animPintuDepan->IsName("Buka"));

    // The ferry gone with its tile: nothing is left to open.
    world.engine().Destroy(ferry);
    // The frames let the removal take effect and give the controller a chance to notice it. Its
    // reference then reads as null, and the press below has to cope with that.
    world.StepFrames(2);
    EXPECT_EQ(gm->animPintu.get(), nullptr);
    gm->TombolPintuKapal();
    EXPECT_FALSE(doorButton->activeInHierarchy());
}

TEST_F(TripHudTest, ThePickupButtonFollowsTheGoodsSiteFlag) {
    StartTrip();
    EXPECT_FALSE(buttonPickup->activeSelf());
    // Set directly on the sensor, so no goods site is needed in the scene.
    bus.pickup->Pickup = true;
    world.StepFrames(1);
    EXPECT_TRUE(gm->Pickup);
    EXPECT_TRUE(buttonPickup->activeSelf());
    bus.pickup->Pickup = false;
    world.StepFrames(1);
    EXPECT_FALSE(buttonPickup->activeSelf());
}

// No flag is raised here, in contrast to the stop, ferry and goods sensors: the map names and the
// sensor number are copied without a condition.
TEST_F(TripHudTest, TheLastMapSensorIsCopiedEveryFrame) {
    StartTrip();
    bus.spawn->currentScene = "Terrain 2";
    bus.spawn->nextScene = "Terrain 3";
    bus.spawn->sensorID = 4;
    world.StepFrames(1);
    EXPECT_EQ(gm->currentScene, "Terrain 2");
    EXPECT_EQ(gm->nextScene, "Terrain 3");
    EXPECT_EQ(gm->sensorID, 4);
}

TEST_F(TripHudTest, ABusWithoutSensorsOnlyLosesThoseFeatures) {
    BusOptions bare;
    // The bus keeps its lamps, doors and wiper; just the four route components are missing.
    bare.sensors = false;
    StartTrip({}, &bare);
    world.StepFrames(3);
    // With sensors present these buttons are hidden on the first frame because the flags are
    // false. Without them nobody writes to the buttons, so they stay on as the scene made them.
    EXPECT_TRUE(buttonBukaPintu->activeSelf()) << "untouched: nothing reports a stop";
    EXPECT_TRUE(buttonKapal->activeSelf());
    // Four frames have run by now, so a count of one also shows that the report is not repeated
    // per frame. The assertion protects the indexed access on the next line.
    ASSERT_EQ(world.ErrorCount(), 1) << "the one required sensor is reported";
    EXPECT_NE(world.Errors()[0].find("has no SpawnManager"), std::string::npos);
    EXPECT_EQ(uangText->text, "4,000") << "the rest of the HUD runs";
}

// ---- the finish ----

TEST_F(TripHudTest, DrivingIntoTheFinishOpensTheDialogAndHoldsTheInputsAtZero) {
    PlayerPrefs::SetInt("Currency", 4000);
    StartTrip();
    // MakeTemplate destroyed the object it captured, so the one found under this name is the copy
    // placed for this trip.
    eng::GameObject* marker = world.Find("FinishMarker");
    ASSERT_TRUE(marker);
    // The bus is still at its spawn point, so these frames show that the finish does not fire by
    // itself.
    world.StepFrames(5);
    EXPECT_FALSE(gm->Finish);
    EXPECT_TRUE(panelKontrol->activeSelf());

    bus.root->GetComponent<eng::Rigidbody>()->SetPosition(marker->transform().position());
    // Moving the body does not raise the flag directly. A physics step has to report the overlap
    // with the marker's trigger first, so the test polls up to a limit.
    ASSERT_TRUE(world.StepUntil([&] { return gm->Finish; }, 10))
        << "the bus's sound component sees the finish";
    EXPECT_FALSE(panelKontrol->activeSelf());
    EXPECT_TRUE(panelFinish->activeSelf());
    EXPECT_FALSE(panelTopMenu->activeSelf());

    // A control pressed under the dialog has no lasting effect.
    GameInput::accelAmount = 1.0f;
    GameInput::steerAmount = -1.0f;
    GameInput::brakeAmount = 0.5f;
    GameInput::handbrakeAmount = 1.0f;
    // Switched back on by hand: the panel going off again shows that the finish state is enforced
    // on each frame and not just once when it begins.
    panelKontrol->SetActive(true);
    world.StepFrames(1);
    EXPECT_EQ(GameInput::accelAmount, 0.0f);
    EXPECT_EQ(GameInput::steerAmount, 0.0f);
    EXPECT_EQ(GameInput::brakeAmount, 0.0f);
    EXPECT_EQ(GameInput::handbrakeAmount, 0.0f);
    EXPECT_FALSE(panelKontrol->activeSelf());

    // Driving out again does not end the finish.
    bus.root->GetComponent<eng::Rigidbody>()->SetPosition(spawns[0]->transform().position());
    // The flag latches. Leaving the trigger, even all the way back to the first spawn point, must
    // not clear it.
    world.StepFrames(5);
    EXPECT_TRUE(gm->Finish);
}

}  // namespace
}  // namespace trayek::testing

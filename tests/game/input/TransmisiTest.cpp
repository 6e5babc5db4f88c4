// The gear panel: the selector's colours, control groups and park flag, the handbrake toggle and
// its warnings with their sounds, buttons bound by name, and the hold of a parked bus on a slope
// while the input component writes its own handbrake every physics step.
#include <functional>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/input/Transmisi.h"
#include "tests/game/input/InputTestWorld.h"

namespace trayek::testing {
namespace {

// Records the handbrake the bus applied in every physics step (it runs after the bus's own step).
class HandbrakeProbe : public eng::Component {
  public:
    pkg::VehiclePhysics* bus = nullptr;
    std::vector<float> applied;
    void FixedUpdate() override { applied.push_back(bus->appliedHandbrake()); }
};

class TransmisiTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        AddSoundPlayer();
    }

    /// The bus on a road of `grade`, and the panel with every part the scene gives it.
    void Build(float grade = 0.0f) {
        if (grade == 0.0f)
            AddGround();
        else
            AddSlope(grade);
        AddBus(grade);
        eng::GameObject* canvas = AddCanvas();
        panel = world.CreateWith<Transmisi>("Transmisi");
        panel->persenelengP =
            &AddBox<eng::UiImage>("P", canvas, {1200, 400}, {60, 60})->gameObject();
        panel->persenelengR =
            &AddBox<eng::UiImage>("R", canvas, {1200, 330}, {60, 60})->gameObject();
        panel->persenelengN =
            &AddBox<eng::UiImage>("N", canvas, {1200, 260}, {60, 60})->gameObject();
        panel->persenelengD =
            &AddBox<eng::UiImage>("D", canvas, {1200, 190}, {60, 60})->gameObject();
        panel->Maju = world.Create("Maju");
        panel->Mundur = world.Create("Mundur");
        panel->Netral = world.Create("Netral");
        panel->handBrake =
            &AddBox<eng::UiImage>("HandBrake", canvas, {1100, 100}, {80, 80})->gameObject();
        panel->IndParkir = AddBox<eng::UiImage>("IndParkir", canvas, {640, 690}, {30, 30});
        panel->warningGear = world.Create("WarningGear");
        panel->warningBrake = world.Create("WarningBrake");
        panel->warningGear->SetActive(false);
        panel->warningBrake->SetActive(false);
        world.StepFrames(1);
        ASSERT_EQ(panel->player, &bus->gameObject());
        ASSERT_EQ(panel->vehicleController, bus);
    }

    eng::Color ColorOf(eng::GameObject* o) { return o->GetComponent<eng::UiImage>()->color; }
    /// Runs a frame so that the sounds asked for reach the recording backend.
    int Clicks() {
        world.StepFrames(1);
        return recorder().CountPlays("click");
    }
    int Beeps() {
        world.StepFrames(1);
        return recorder().CountPlays("beep");
    }
    float DistanceFrom(eng::Vec3 start) {
        return glm::distance(bus->transform().position(), start);
    }

    Transmisi* panel = nullptr;
};

TEST_F(TransmisiTest, EachPositionColoursItsButtonShowsItsGroupAndSetsPark) {
    Build();
    struct Case {
        const char* name;
        std::function<void(Transmisi&)> select;
        int selected;  // 0 P, 1 R, 2 N, 3 D
        bool maju, mundur, netral, park, gearWarningStays;
    };
    const Case cases[] = {
        {"P", [](Transmisi& t) { t.buttonP(); }, 0, false, false, true, true, true},
        {"R", [](Transmisi& t) { t.buttonR(); }, 1, false, true, false, false, false},
        {"N", [](Transmisi& t) { t.buttonN(); }, 2, false, false, true, false, true},
        {"D", [](Transmisi& t) { t.buttonD(); }, 3, true, false, false, false, false},
    };
    eng::GameObject* buttons[] = {panel->persenelengP, panel->persenelengR, panel->persenelengN,
                                  panel->persenelengD};
    int clicks = Clicks();
    for (const Case& c : cases) {
        panel->RemStatus = !c.park;
        panel->warningGear->SetActive(true);
        c.select(*panel);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ColorOf(buttons[i]),
                      i == c.selected ? Transmisi::kSelected : Transmisi::kUnselected)
                << c.name << " button " << i;
        EXPECT_EQ(panel->Maju->activeSelf(), c.maju) << c.name;
        EXPECT_EQ(panel->Mundur->activeSelf(), c.mundur) << c.name;
        EXPECT_EQ(panel->Netral->activeSelf(), c.netral) << c.name;
        EXPECT_EQ(panel->RemStatus, c.park) << c.name;
        EXPECT_EQ(panel->warningGear->activeSelf(), c.gearWarningStays) << c.name;
        EXPECT_EQ(Clicks(), ++clicks) << c.name;
    }
    EXPECT_EQ(Beeps(), 0);
    EXPECT_EQ(Transmisi::kSelected, eng::Color(0.0f, 148.0f / 255.0f, 1.0f, 1.0f));
}

TEST_F(TransmisiTest, ParkHoldsTheHandbrakeInEveryStepUntilDriveReleasesIt) {
    Build();
    auto* probe = world.CreateWith<HandbrakeProbe>("Probe");
    probe->bus = bus;
    panel->buttonP();
    // Frames of three physics steps each: the input component writes 0 in every one of them.
    for (int i = 0; i < 10; ++i) engine().Frame(0.06f);
    ASSERT_GE(probe->applied.size(), 27u);
    for (size_t i = 3; i < probe->applied.size(); ++i)
        EXPECT_EQ(probe->applied[i], 0.8f) << "step " << i;
    EXPECT_EQ(carInput->Handbrake, 0.0f);

    // The handbrake amount above the hold wins.
    GameInput::handbrakeAmount = 1.0f;
    PhysicsSteps(5);
    EXPECT_EQ(probe->applied.back(), 1.0f);
    GameInput::handbrakeAmount = 0.0f;
    PhysicsSteps(5);
    EXPECT_EQ(probe->applied.back(), 0.8f);

    panel->warningGear->SetActive(true);
    panel->buttonD();
    EXPECT_FALSE(panel->RemStatus);
    EXPECT_FALSE(panel->warningGear->activeSelf());
    PhysicsSteps(3);
    EXPECT_EQ(probe->applied.back(), 0.0f);
    EXPECT_EQ(bus->appliedHandbrake(), 0.0f);
}

TEST_F(TransmisiTest, NeutralAfterParkClearsTheHoldButKeepsTheGearWarning) {
    Build();
    panel->buttonP();
    panel->showWarningGear();
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(panel->warningGear->activeSelf());
    panel->buttonN();
    EXPECT_FALSE(panel->RemStatus);
    EXPECT_TRUE(panel->warningGear->activeSelf());
    PhysicsSteps(3);
    EXPECT_EQ(bus->appliedHandbrake(), 0.0f);
}

TEST_F(TransmisiTest, TheHandbrakeToggleHoldsAtFullAndPaintsItsParts) {
    Build();
    panel->buttonP();
    const int clicks = Clicks();
    panel->tombolHandbrake();
    EXPECT_TRUE(panel->isHandbrake);
    EXPECT_EQ(panel->IndParkir->color, Transmisi::kEngaged);
    EXPECT_EQ(ColorOf(panel->handBrake), Transmisi::kEngaged);
    EXPECT_FALSE(panel->warningBrake->activeSelf());  // turning it on does not warn
    EXPECT_EQ(Clicks(), clicks + 1);
    PhysicsSteps(4);
    EXPECT_EQ(bus->appliedHandbrake(), 1.0f);  // with park too: full, not 0.8

    panel->tombolWarningHandbrake();
    EXPECT_TRUE(panel->warningBrake->activeSelf());
    EXPECT_EQ(Beeps(), 1);

    panel->tombolHandbrake();
    EXPECT_FALSE(panel->isHandbrake);
    EXPECT_EQ(panel->IndParkir->color, Transmisi::kUnselected);
    EXPECT_EQ(ColorOf(panel->handBrake), Transmisi::kUnselected);
    EXPECT_FALSE(panel->warningBrake->activeSelf());  // turning it off always hides the warning
    EXPECT_EQ(Clicks(), clicks + 2);
    PhysicsSteps(4);
    EXPECT_EQ(bus->appliedHandbrake(), 0.8f);  // park alone

    panel->warningBrake->SetActive(true);
    panel->tombolWarningHandbrake();
    EXPECT_FALSE(panel->warningBrake->activeSelf());
    EXPECT_EQ(Beeps(), 1);  // silently
    EXPECT_EQ(Clicks(), clicks + 2);
}

TEST_F(TransmisiTest, OnScreenButtonsReachThePanelByName) {
    Build();
    auto bind = [&](eng::GameObject* o, const char* method) {
        eng::UiCall call;
        call.target = &panel->gameObject();
        call.method = method;
        o->AddComponent<eng::Button>()->onClick.calls.push_back(call);
    };
    bind(panel->persenelengP, "buttonP");
    bind(panel->persenelengD, "buttonD");
    bind(panel->handBrake, "tombolHandbrake");
    auto tap = [&](eng::Vec2 p) {
        engine().input().TouchDown(0, p);
        world.StepFrames(1);
        engine().input().TouchUp(0);
        world.StepFrames(1);
    };
    tap({1200, 400});
    EXPECT_TRUE(panel->RemStatus);
    tap({1100, 100});
    EXPECT_TRUE(panel->isHandbrake);
    tap({1200, 190});
    EXPECT_FALSE(panel->RemStatus);
    EXPECT_TRUE(panel->Maju->activeSelf());
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(TransmisiTest, AParkedBusOnATenPercentSlopeDoesNotRoll) {
    Build(0.10f);
    // Only the handbrake may hold this bus: its automatic hold at rest is off.
    bus->holdBrakeTorque = 0.0f;
    panel->buttonP();
    world.StepSeconds(1.0f);  // settles on its springs
    const eng::Vec3 parked = bus->transform().position();
    for (int i = 0; i < 100; ++i) engine().Frame(0.06f);  // six seconds, three steps a frame
    world.StepSeconds(4.0f);
    EXPECT_LT(DistanceFrom(parked), 0.05f);
    EXPECT_LT(std::abs(bus->speed()), 0.05f);
    EXPECT_EQ(carInput->Handbrake, 0.0f);  // the input component wrote no handbrake of its own

    // Neutral lets it go: it rolls back down the slope.
    panel->buttonN();
    world.StepSeconds(4.0f);
    EXPECT_GT(DistanceFrom(parked), 2.0f);
    EXPECT_LT(bus->speed(), -0.5f);

    // The handbrake toggle stops and holds it again.
    panel->tombolHandbrake();
    world.StepSeconds(4.0f);
    EXPECT_LT(std::abs(bus->speed()), 0.05f);
    const eng::Vec3 held = bus->transform().position();
    world.StepSeconds(5.0f);
    EXPECT_LT(DistanceFrom(held), 0.05f);
}

TEST_F(TransmisiTest, APanelWithoutABusReportsItOnceWhenAHoldIsWanted) {
    world.Create("Jalan");
    auto* lone = world.CreateWith<Transmisi>("Transmisi");
    world.StepFrames(3);
    EXPECT_EQ(world.ErrorCount(), 0);  // no hold wanted: nothing to say
    lone->buttonP();
    lone->tombolHandbrake();  // a panel without its parts still switches its flags
    world.StepFrames(5);
    EXPECT_TRUE(lone->RemStatus);
    EXPECT_TRUE(lone->isHandbrake);
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("Transmisi on \"Transmisi\": no bus tagged \"Player\""));
    // A bus that turns up later is found and held.
    AddGround();
    AddBus();
    PhysicsSteps(3);
    EXPECT_EQ(lone->vehicleController, bus);
    EXPECT_EQ(bus->appliedHandbrake(), 1.0f);
}

}  // namespace
}  // namespace trayek::testing

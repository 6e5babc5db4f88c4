// The written content itself: the bus template arrives fully wired by its assembly step, the stop
// template keeps the layout the stop sensors read, building twice writes the same files, and a
// content folder that cannot be written fails with one error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/ContentAssets.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "game/frontend/VehicleCamber.h"
#include "game/frontend/VehicleDoors.h"
#include "game/frontend/VehicleLamp.h"
#include "game/frontend/VehicleView.h"
#include "game/frontend/VehicleWiper.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PenumpangMover.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointManager.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"
#include "tests/common/HeadlessWorld.h"
#include "tests/game/e2e/DrivingContentFixture.h"

namespace trayek::testing {
namespace {

using eng::PlayerPrefs;

// Builds the content into a temporary folder, loads the templates back and inspects copies of
// them, so the writing, the loading and the wiring are tested together. The fixture does the
// building and loading once per test, and Copy then places a template in the scene. The later
// tests compare the files of two separate builds, make a build fail on purpose, and compare sounds
// read from files with synthesised ones. Those last two use a world of their own instead of the
// fixture.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    // A file that cannot be opened gives an empty string and no error, so a caller has to check
    // for emptiness itself.
    s << in.rdbuf();
    return s.str();
}

class BuiltContentTest : public ::testing::Test {
  protected:
    BuiltContentTest() {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. A failed build therefore still runs on to the template count below.
        EXPECT_TRUE(BuildContentInto(world.contentDir()));
        content::RegisterContentAssets(world.engine());
        // Five buses, two stops, the finish gate and the twenty traffic cars.
        EXPECT_EQ(world.scenes().LoadTemplates((world.contentDir() / "templates").string()), 28);
    }

    // A copy of a written template, as the driving scene makes it.
    eng::GameObject* Copy(const std::string& name, eng::Vec3 at = eng::Vec3(0.0f)) {
        auto t = world.engine().assets().Find<eng::Template>(name);
        // An unknown name gives null, which the tests assert on before they use the copy.
        if (!t) return nullptr;
        return eng::Instantiate(*t, at, eng::Quat(1, 0, 0, 0));
    }

    eng::testing::HeadlessWorld world;
};

TEST_F(BuiltContentTest, TheBusArrivesFullyWiredWithItsLightsWiperSoundAndMirrorsOff) {
    eng::GameObject* bus = Copy("Bus0", eng::Vec3(100.0f, 0.0f, 0.0f));
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->tag(), "Player");
    // Accepts null and answers false for it, so it can guard a dereference. A reference that leads
    // to an object outside this copy also fails.
    auto inBus = [&](const eng::GameObject* o) {
        return o && o->transform().IsChildOf(bus->transform());
    };

    auto* lamp = bus->GetComponent<VehicleLamp>();
    ASSERT_NE(lamp, nullptr);
    // These six must be real surfaces of the bus. An object named "Dummy" is the placeholder for a
    // part the bus does not have.
    eng::Renderer* surfaces[] = {lamp->LampuBelakang,   lamp->LampuDepan, lamp->LampuRetingKanan,
                                 lamp->LampuRetingKiri, lamp->StroboLamp, lamp->StroboList};
    for (eng::Renderer* r : surfaces)
        EXPECT_TRUE(r && inBus(&r->gameObject()) && r->gameObject().name() != "Dummy");
    // The trailer lamps are not null here: they point at the placeholder, which itself belongs to
    // the bus.
    for (eng::Renderer* r : {lamp->LampuBelakangG, lamp->LampuRetingKananG, lamp->LampuRetingKiriG})
        EXPECT_TRUE(r && inBus(&r->gameObject()) &&
                    r->gameObject().name() == "Dummy");  // no trailer
    for (eng::GameObject* light :
         {lamp->LampuNyalaDepan, lamp->LampuNyalaBelakang, lamp->LampuJauh, lamp->Reting}) {
        // ASSERT, because the next line dereferences the light and inBus is what rules out null.
        ASSERT_TRUE(inBus(light));
        EXPECT_FALSE(light->activeSelf()) << light->name();
    }
    // The lights are placed from the collider's length, half of it plus a small gap. A body 12 m
    // long would have its front light at z 6.2 and its rear light at z -6.1.
    const float length = bus->GetComponent<eng::BoxCollider>()->size.z;
    EXPECT_NEAR(lamp->LampuNyalaDepan->transform().localPosition().z, 0.5f * length + 0.2f, 1e-4f);
    EXPECT_NEAR(lamp->LampuNyalaBelakang->transform().localPosition().z, -(0.5f * length + 0.1f),
                1e-4f);
    for (auto m : {lamp->LampuMati, lamp->LampuKuning, lamp->LampuMerah, lamp->LampuPutih,
                   lamp->LampuStroboOff, lamp->LampuStroboOn})
        EXPECT_NE(m, nullptr);

    auto* doors = bus->GetComponent<VehicleDoors>();
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(doors->PintuKiri->gameObject().name(), "Pintu_Kiri");
    EXPECT_EQ(doors->PintuKanan->gameObject().name(), "Pintu_Kanan");
    EXPECT_EQ(doors->PintuAtas->gameObject().name(), "Pintu_Mesin");
    EXPECT_EQ(doors->PintuBawah->gameObject().name(), "Pintu_Bagasi");
    // Bus0 has no double doors, so both slots must hold the placeholder and not null.
    EXPECT_EQ(doors->PintuDouble1->gameObject().name(), "Dummy");
    EXPECT_EQ(doors->PintuDouble2->gameObject().name(), "Dummy");
    for (eng::Transform* t : {doors->PintuKiri, doors->PintuAtas, doors->PintuDouble1})
        EXPECT_TRUE(inBus(&t->gameObject()));

    auto* wiper = bus->GetComponent<VehicleWiper>();
    ASSERT_NE(wiper, nullptr);
    for (eng::GameObject* arm : {wiper->WiperKiri, wiper->WiperKanan}) {
        ASSERT_TRUE(inBus(arm));
        auto* anim = arm->GetComponent<eng::Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_FALSE(anim->enabled());  // the wiper button starts them
    }
    ASSERT_TRUE(inBus(wiper->SuaraWiper));
    EXPECT_FALSE(wiper->SuaraWiper->activeSelf());

    auto* view = bus->GetComponent<VehicleView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->carID, 0);
    EXPECT_TRUE(inBus(&view->steeringWheel->gameObject()));
    EXPECT_TRUE(inBus(&view->driverView->gameObject()));
    ASSERT_TRUE(inBus(view->Spion));
    EXPECT_FALSE(view->Spion->activeSelf());
    // The view must refer to the physics component of this same copy.
    EXPECT_EQ(view->vehicle, bus->GetComponent<pkg::VehiclePhysics>());

    auto* vehicle = bus->GetComponent<pkg::VehiclePhysics>();
    // Each row pairs a wheel's collider object with its model object. The rows follow the order of
    // vehicle->wheels: front left, front right, rear left, rear right.
    const char* wheels[][2] = {{"WheelFL_Colliders", "WheelFL"},
                               {"WheelFR_Colliders", "WheelFR"},
                               {"WheelRL_Colliders", "WheelRL"},
                               {"WheelRR_Colliders", "WheelRR"}};
    // The loop indexes four wheels, so a wrong count has to end the test here.
    ASSERT_EQ(vehicle->wheels.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(vehicle->wheels[i].collider, nullptr);
        EXPECT_EQ(vehicle->wheels[i].collider->gameObject().name(), wheels[i][0]);
        EXPECT_EQ(vehicle->wheels[i].model->gameObject().name(), wheels[i][1]);
        EXPECT_TRUE(inBus(&vehicle->wheels[i].collider->gameObject()));
    }

    auto* riders = bus->GetComponent<PenumpangManager>();
    ASSERT_NE(riders, nullptr);
    EXPECT_TRUE(inBus(riders->pickupPoint));
    // Covers everything since the world was made: building, loading and copying must not have
    // logged an error.
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(BuiltContentTest, EveryBusCarriesItsNumberAndTheTuningPivotsAtRest) {
    for (int id = 0; id < 5; ++id) {
        // The tuning is saved before the copy is made, since the bus is expected to wear it with
        // no frame stepped in between. Each bus gets its own camber, 2 for bus 0 up to 6 for bus
        // 4, so a bus that read another's key would show the wrong angle.
        PlayerPrefs::SetFloat("CamberFL" + std::to_string(id), 2.0f + static_cast<float>(id));
        PlayerPrefs::SetFloat("AirSus" + std::to_string(id), 0.1f);
        // The copies stay in the scene together, so they are set 40 m apart, at x 0 to 160.
        eng::GameObject* bus =
            Copy("Bus" + std::to_string(id), eng::Vec3(40.0f * static_cast<float>(id), 0, 0));
        ASSERT_NE(bus, nullptr) << id;
        auto* view = bus->GetComponent<VehicleView>();
        auto* camber = bus->GetComponent<VehicleCamber>();
        ASSERT_TRUE(view && camber) << id;
        EXPECT_EQ(view->carID, id);
        EXPECT_EQ(camber->carID, id);
        eng::GameObject* parts[] = {camber->WheelFL, camber->WheelFR, camber->WheelRL,
                                    camber->WheelRR, camber->AirSus};
        for (eng::GameObject* p : parts) {
            ASSERT_NE(p, nullptr) << id;
            EXPECT_TRUE(p->transform().IsChildOf(bus->transform())) << id;
        }
        // The saved tuning is what the bus wears from the moment it exists.
        EXPECT_NEAR(camber->WheelFL->transform().localEulerAngles().z,
                    2.0f + static_cast<float>(id), 1e-3f);
        EXPECT_NEAR(camber->AirSus->transform().localPosition().y, 0.1f, 1e-6f);
        // The body rides on the air suspension; the wheels do not.
        EXPECT_TRUE(bus->transform().FindDeep("Kabin")->IsChildOf(camber->AirSus->transform()));
        // If the wheels hung under the suspension pivot, raising the body would lift them as well.
        EXPECT_FALSE(camber->WheelFL->transform().IsChildOf(camber->AirSus->transform()));
    }
    // The preferences are reached through static calls, so the keys written here are cleared for
    // the tests that follow.
    PlayerPrefs::DeleteAll();
}

// The buses differ in body and running gear; each is wired for what it has: the three-axle coach
// binds its second rear axle by name, a bus without a strobe bar has its strobe switch land on
// the placeholder, and the town bus leaves its trailer lamps empty.
TEST_F(BuiltContentTest, EachBusIsWiredForItsOwnBodyAxlesAndLamps) {
    // What one bus should have. With trailerLampsOnPlaceholder true the trailer lamps point at
    // "Dummy"; with it false they are null.
    struct Expect {
        size_t wheels;
        bool strobes, trailerLampsOnPlaceholder;
    };
    // Indexed by bus id. Row 2 is the town bus, with no strobes and null trailer lamps; row 4 is
    // the coach with six wheels.
    const Expect expected[] = {
        {4, true, true}, {4, true, true}, {4, false, false}, {4, true, true}, {6, true, true}};
    std::vector<float> lengths;
    for (int id = 0; id < 5; ++id) {
        eng::GameObject* bus =
            Copy("Bus" + std::to_string(id), eng::Vec3(40.0f * static_cast<float>(id), 0, 0));
        ASSERT_NE(bus, nullptr) << id;
        const Expect& e = expected[id];
        auto* vehicle = bus->GetComponent<pkg::VehiclePhysics>();
        // Must hold before wheels 4 and 5 are indexed for the coach.
        ASSERT_EQ(vehicle->wheels.size(), e.wheels) << id;
        for (const pkg::VehicleWheel& w : vehicle->wheels) {
            ASSERT_NE(w.collider, nullptr) << id;
            ASSERT_NE(w.model, nullptr) << id;
            EXPECT_TRUE(w.collider->transform().IsChildOf(bus->transform())) << id;
        }
        if (e.wheels == 6) {
            // The second rear axle comes after the usual four wheels, left at index 4 and right at
            // index 5, so indices 0 to 3 mean the same on every bus.
            EXPECT_EQ(vehicle->wheels[4].collider->gameObject().name(), "WheelRL2_Colliders");
            EXPECT_EQ(vehicle->wheels[5].model->gameObject().name(), "WheelRR2");
            EXPECT_TRUE(vehicle->driveSecondRearAxle);
            // The tandem stands behind the first rear axle.
            EXPECT_LT(vehicle->wheels[4].collider->transform().localPosition().z,
                      vehicle->wheels[2].collider->transform().localPosition().z - 1.0f);
        }
        auto* lamp = bus->GetComponent<VehicleLamp>();
        for (eng::Renderer* r : {lamp->StroboLamp, lamp->StroboList}) {
            ASSERT_NE(r, nullptr) << id;
            // Compares two truths: the name is "Dummy" exactly when the bus has no strobes. The
            // renderer is never null in either case, which the line above makes sure of.
            EXPECT_EQ(r->gameObject().name() == "Dummy", !e.strobes) << id;
        }
        for (eng::Renderer* r :
             {lamp->LampuBelakangG, lamp->LampuRetingKananG, lamp->LampuRetingKiriG}) {
            if (e.trailerLampsOnPlaceholder) {
                ASSERT_NE(r, nullptr) << id;
                EXPECT_EQ(r->gameObject().name(), "Dummy") << id;
            } else {
                // Null and the placeholder are different outcomes, so a town bus whose trailer
                // lamps were bound to "Dummy" would fail here.
                EXPECT_EQ(r, nullptr) << id;
            }
        }
        // The bus's own surfaces are always there.
        for (eng::Renderer* r :
             {lamp->LampuDepan, lamp->LampuBelakang, lamp->LampuRetingKiri, lamp->LampuRetingKanan})
            EXPECT_TRUE(r && r->gameObject().name() != "Dummy") << id;
        // Pushed once per bus in id order, so lengths[id] is that bus's collider length in the
        // comparisons after the loop.
        lengths.push_back(bus->GetComponent<eng::BoxCollider>()->size.z);
    }
    // Bodies of their own sizes: the short town bus and the long three-axle coach.
    EXPECT_LT(lengths[2], lengths[0] - 1.0f);
    EXPECT_GT(lengths[4], lengths[1] + 0.5f);
}

TEST_F(BuiltContentTest, TheBusCarriesTenSeatPathsEachEndingInASeatWhereThePassengerSits) {
    eng::GameObject* bus = Copy("Bus0");
    ASSERT_NE(bus, nullptr);
    // The search by tag is not limited to the bus, so the parent check below proves that the
    // holder found belongs to this copy.
    eng::GameObject* holder = world.engine().FindWithTag("Waypoint");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->transform().IsChildOf(bus->transform()));
    auto* seats = holder->GetComponent<pkg::WaypointManager>();
    ASSERT_NE(seats, nullptr);
    std::vector<eng::Vec3> seatPoints;
    // Seats are numbered from 1, not 0.
    for (int seat = 1; seat <= 10; ++seat) {
        pkg::WaypointPath* path = seats->SeatPath(seat);
        ASSERT_NE(path, nullptr) << seat;
        ASSERT_GE(path->count(), 2);
        // Only the final waypoint is checked for the "Sit" action, as that is where the walk to
        // the seat ends.
        pkg::Waypoint* last = path->ActionsAt(path->count() - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->onReach, "Sit");
        // Taken into the bus's own space, so x is the distance from its centre line wherever the
        // bus stands. The limit of 1.2 allows a seat up to 1.2 m to either side.
        const eng::Vec3 p =
            bus->transform().InverseTransformPoint(path->Point(path->count() - 1)->position());
        EXPECT_LT(std::abs(p.x), 1.2f) << "seat " << seat << " inside the bus";
        // Each seat is compared with those before it, which covers all 45 pairs by the tenth. Two
        // paths that end on the same seat would be 0 m apart and fail.
        for (const eng::Vec3& other : seatPoints)
            EXPECT_GT(eng::math::Distance(p, other), 0.5f) << "seat " << seat;
        seatPoints.push_back(p);
    }
}

TEST_F(BuiltContentTest, TheStopKeepsItsSignAndItsThreeWaitingPassengersInTheSensorsLayout) {
    for (const char* name : {"HalteKiri", "HalteKanan"}) {
        eng::GameObject* stop = Copy(name);
        ASSERT_NE(stop, nullptr) << name;
        // The children are found by position: child 0 is the sign with its trigger, child 1 the
        // group of passengers. Reordering them in the template breaks this layout.
        ASSERT_GE(stop->transform().childCount(), 2);
        eng::GameObject& sign = stop->transform().GetChild(0)->gameObject();
        EXPECT_EQ(sign.tag(), "Penumpang");
        ASSERT_NE(sign.GetComponent<eng::BoxCollider>(), nullptr);
        EXPECT_TRUE(sign.GetComponent<eng::BoxCollider>()->isTrigger);
        eng::Transform& group = *stop->transform().GetChild(1);
        ASSERT_EQ(group.childCount(), 3);
        // Turns both sides into one test. The copy stands at the origin, so a left sign at x -4
        // gives -1 * -4 = 4, which passes, while the same sign on the right stop gives -4 and
        // fails.
        const float side = std::string(name) == "HalteKiri" ? -1.0f : 1.0f;
        EXPECT_GT(side * sign.transform().position().x, 0.0f) << "the sign stands on the kerb side";
        for (int i = 0; i < 3; ++i) {
            eng::GameObject& p = group.GetChild(i)->gameObject();
            auto* follower = p.GetComponent<pkg::WaypointMover>();
            ASSERT_NE(follower, nullptr);
            // The follower is off in the template, so a copied passenger does not set out along
            // its path until something enables it.
            EXPECT_FALSE(follower->enabled());
            EXPECT_TRUE(follower->passenger);
            // Counted from 1 like the seat paths in the bus, so the three passengers hold seats 1,
            // 2 and 3.
            EXPECT_EQ(follower->seat, i + 1);
            EXPECT_NE(follower->path, nullptr);  // the way to the sign, for a bus without seats
            auto* mover = p.GetComponent<PenumpangMover>();
            ASSERT_NE(mover, nullptr);
            // The mover must control the follower on its own passenger, not one on a neighbour.
            EXPECT_EQ(mover->waypointMover, follower);
            auto* anim = p.GetComponent<eng::Animator>();
            ASSERT_NE(anim, nullptr);
            for (const char* state : {"idle", "walk", "sit", "run"})
                EXPECT_TRUE(anim->HasState(state)) << state;
        }
    }
    // Lets the scripts of both stops run for a few frames, so that errors raised while running are
    // counted too, not just those from loading.
    world.StepFrames(5);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(BuiltContentTest, BuildingAgainWritesTheSameFiles) {
    // A second world has a content folder of its own, so this build cannot overwrite the fixture's
    // files or be compared with itself.
    eng::testing::HeadlessWorld other;
    ASSERT_TRUE(BuildContentInto(other.contentDir()));
    for (const char* file :
         {"templates/Bus0.json", "templates/HalteKiri.json", "templates/HalteKanan.json",
          "templates/Finish.json", "scenes/Play.json"}) {
        const std::string a = Slurp(world.contentDir() / file);
        // Slurp returns an empty string for a missing file, so without this check two missing
        // files would pass as equal.
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, Slurp(other.contentDir() / file)) << file;
    }
}

// A plain TEST, because the fixture would first build the content successfully.
TEST(BuiltContent, AContentFolderThatCannotBeWrittenFailsWithOneErrorLine) {
    eng::testing::HeadlessWorld world;
    const std::filesystem::path blocked = world.tempDir() / "blocked";
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file. A regular file now holds the path, so no folder can be created there or below it.
    std::ofstream(blocked) << "a file where the folder should be";
    EXPECT_FALSE(BuildContentInto(blocked));
    ASSERT_EQ(world.ErrorCount(), 1);
    // The one error names the first bus template, so the build gives up there and does not log a
    // line for each later file.
    EXPECT_TRUE(world.Logged("blocked/templates/Bus0.json"));
}

// The builder synthesises the sounds into the content folder once; the game reads back the same
// samples, and synthesises at start only what is missing there, saying so once.
TEST(BuiltSounds, TheGameReadsTheWrittenSoundsAndSynthesisesWhatIsMissing) {
    eng::testing::HeadlessWorld world;
    const std::string dir = (world.tempDir() / "sounds-content").string();
    ASSERT_TRUE(content::WriteSounds(dir));
    // With one file taken away, a single start covers both cases: nine sounds read from files and
    // the horn synthesised.
    std::filesystem::remove(content::SoundFile(dir, content::asset::Horn));

    const std::vector<const char*> names = {
        content::asset::EngineLoop,    content::asset::Horn,      content::asset::SpecialHorn,
        content::asset::BrakeRelease,  content::asset::BrakeHold, content::asset::WiperSound,
        content::asset::Click,         content::asset::Beep,      content::asset::EngineStart,
        content::asset::PassengerVoice};
    // Starts a short-lived engine on the given folder and collects its clips in the order of
    // names. The engine is gone when the lambda returns; the shared pointers keep the clips alive
    // for the comparison.
    auto clips = [&](const std::string& contentDir) {
        eng::EngineConfig config;
        config.headless = true;
        config.contentDir = contentDir;
        eng::Engine engine(config);
        content::RegisterContentAssets(engine);
        std::vector<std::shared_ptr<eng::AudioClip>> out;
        // A clip that is not found is kept as null, so index i stays in step with names[i] and the
        // loop below can report which one is missing.
        for (const char* name : names) out.push_back(engine.assets().Find<eng::AudioClip>(name));
        return out;
    };
    const auto fromFiles = clips(dir);
    EXPECT_TRUE(world.Logged("1 sounds are missing")) << "the horn, in one line";
    const auto synthesised = clips("");
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_NE(fromFiles[i], nullptr);
        ASSERT_NE(synthesised[i], nullptr);
        EXPECT_EQ(fromFiles[i]->frequency(), synthesised[i]->frequency());
        EXPECT_EQ(fromFiles[i]->channels(), synthesised[i]->channels());
        // Exact equality with no tolerance: writing a sound and reading it back must not change a
        // single sample.
        EXPECT_TRUE(fromFiles[i]->floatSamples() == synthesised[i]->floatSamples());
        // Two clips without samples would also compare equal, so the clip must hold at least one
        // frame.
        EXPECT_GT(fromFiles[i]->frames(), 0);
    }
}

}  // namespace
}  // namespace trayek::testing

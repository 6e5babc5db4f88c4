// The towns of the built tiles as the game loads them: every tile has its buildings (solid, clear
// of the road), lamps, terminal and named entry signs; every stop and goods site of the plan
// stands in its tile with its passengers or crates; a bus halted at a stop raises the boarding
// state, and one halted at a goods site finds its crates; the junction lights keep the set of the
// trip's traffic side, and a traffic car waits at a red head and drives on at green.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/city/CityNames.h"
#include "content/city/Junction.h"
#include "content/city/Town.h"
#include "content/world/WorldPlan.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ambience/CharacterWalk.h"
#include "game/ambience/ChickenController.h"
#include "game/ambience/FlagAnimatedMesh.h"
#include "game/ambience/GoatController.h"
#include "game/ambience/LampuJalan.h"
#include "game/common/Tags.h"
#include "game/frontend/CityManager.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PickupManager.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/Perempatan.h"
#include "game/traffic/TrafficLightManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/trip/GameManager.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

using content::WorldCity;
using content::WorldPickup;
using content::WorldPlan;
using content::WorldStop;
using eng::Vec3;
namespace city = content::city;

// The tests load the driving scene and its tiles and take expected positions, counts and names
// from the world plan, so the built tiles and the plan must agree. This helper measures on the
// ground plane and leaves height out, so objects can be matched with planned points at another
// height. Two tests go through the tiles in turn; the others begin in the first tile with its
// light manager present. Those that halt the bus or drive a car lay a slab under the road first,
// then step until a component's state changes.
float Flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class CityTilesTest : public PlaySceneTest {
  protected:
    const WorldPlan& plan = WorldPlan::Built();

    eng::SceneManager& scenes() { return *engine().GetSystem<eng::SceneManager>(); }
    // Tests the condition before each step and again after the last, so the frame limit bounds the
    // steps and a condition met by the last step is still seen.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    eng::GameObject* Bus() { return engine().FindWithTag(tag::Player); }
    // Every live object below `root`, the root too.
    void Walk(eng::GameObject* root, const std::function<void(eng::GameObject*)>& visit) {
        // The parent is visited before its children, and the recursion goes down each branch in
        // turn. The visitor should leave the hierarchy as it is, because the child list is being
        // walked while it runs.
        visit(root);
        for (eng::Transform* c : root->transform().children()) Walk(&c->gameObject(), visit);
    }
    // A static slab under the road at world x, `length` along it, standing in for the ground.
    void Ground(float x, float length) {
        const content::RoadFrame f = plan.RoadAt(x);
        eng::GameObject* slab = engine().CreateObject("Alas");
        // The slab is 4 high and its centre lies 2 below the road's, so its top is level with the
        // road centre: -2 + 4 / 2 = 0.
        slab->transform().SetPosition(f.centre - Vec3(0, 2.0f, 0));
        // Turns the slab's x axis, its long side, along the road. A yaw about y carries +x towards
        // -z, hence the minus sign: a road along +x gives 0 degrees, one along +z gives -90. The
        // factor turns radians into degrees.
        slab->transform().SetEulerAngles(
            {0, std::atan2(-f.forward.z, f.forward.x) * 57.2957795f, 0});
        slab->AddComponent<eng::BoxCollider>()->size = Vec3(length, 4.0f, 60.0f);
    }
    // Puts the bus at rest at `at`, facing `heading`.
    void PlaceBus(Vec3 at, float yaw) {
        eng::GameObject* bus = Bus();
        // The yaw is in degrees, with 0 facing +z and 90 facing +x, which is why callers compute
        // it as atan2(x, z) and not the other way round.
        const eng::Quat turn = glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0));
        bus->transform().SetPositionAndRotation(at + Vec3(0, 1.0f, 0), turn);
        // The rigid body is given the same raised pose as the transform, and both velocities are
        // cleared. Without that the bus would carry over the speed it had before, and the halt
        // tests need it at rest.
        if (auto* body = bus->GetComponent<eng::Rigidbody>()) {
            body->SetPosition(at + Vec3(0, 1.0f, 0));
            body->SetRotation(turn);
            body->SetVelocity(Vec3(0.0f));
            body->SetAngularVelocity(Vec3(0.0f));
        }
    }
    bool StartInFirstTile() {
        // The light manager is looked for only once the tile is loaded, since && stops at the
        // first wait that fails. It then has up to 10 more steps to appear.
        return Start() && StepUntil([&] { return scenes().IsSceneLoaded("Terrain 1"); }, 240) &&
               StepUntil([&] { return engine().FindObjectOfType<TrafficLightManager>(); }, 10);
    }
};

TEST_F(CityTilesTest, EveryTileHasItsTownSolidAndClearOfTheRoadWithLampsTerminalAndSigns) {
    ASSERT_TRUE(StartFresh("Terrain 1"));
    for (int n = 1; n <= WorldPlan::kTiles; ++n) {
        SCOPED_TRACE("Terrain " + std::to_string(n));
        if (n > 1) {
            // The exact counts further down, such as two entry signs and four flags, are for a
            // single tile, so they hold only if the tile before is no longer loaded.
            ASSERT_TRUE(scenes().LoadNow("Terrain " + std::to_string(n)));
        }
        Step();
        const WorldCity& c = plan.city(n);
        eng::GameObject* root = At(city::kRoot + std::to_string(n));
        ASSERT_NE(root, nullptr);
        eng::GameObject* buildings =
            At(std::string(city::kRoot) + std::to_string(n) + "/" + city::kBuildings);
        ASSERT_NE(buildings, nullptr);
        int count = 0, tall = 0;
        for (eng::Transform* t : buildings->transform().children()) {
            eng::GameObject& b = t->gameObject();
            auto* box = b.GetComponent<eng::BoxCollider>();
            ASSERT_NE(box, nullptr) << b.name();
            EXPECT_FALSE(box->isTrigger);
            ++count;
            tall += box->size.y > 15.0f ? 1 : 0;
            // The footprint's nearest point to the road stays off the pavement.
            const Vec3 p = b.transform().position();
            const content::RoadFrame f = plan.RoadAt(p.x);
            // The distance from the road's centre line is measured to the building's middle, so
            // half its depth comes off to reach the near wall. A building 20 out and 10 deep has
            // its wall at 15, and that must exceed the road's half width plus 3.
            const float across = std::abs(glm::dot(p - f.centre, f.left));
            EXPECT_GT(across - 0.5f * box->size.z, f.halfWidth + 3.0f) << b.name() << " at " << p.x;
            // Nor on a side arm of the junction.
            const bool armSide = c.junction.kind == content::JunctionKind::Perempatan ||
                                 glm::dot(p - f.centre, f.left) > 0.0f;
            if (armSide) {
                // Half the width comes off the distance along x, leaving the gap from the
                // junction's middle to the nearer wall. The small slack lets a wall at exactly 24
                // pass despite rounding.
                EXPECT_GT(std::abs(p.x - c.junction.x) - 0.5f * box->size.x, 24.0f - 1e-3f)
                    << b.name();
            }
        }
        EXPECT_GT(count, 100) << "a town of some size";
        EXPECT_GT(tall, 0) << "offices or the mosque stand out";
        EXPECT_LT(engine().objects().size(), 1500u) << "a tile stays within its budget";

        auto* lamps = engine().FindObjectOfType<LampuJalan>();
        ASSERT_NE(lamps, nullptr);
        EXPECT_GT(lamps->lamps.size(), 40u);
        for (eng::GameObject* lit : lamps->lamps) EXPECT_FALSE(lit->activeSelf());

        eng::GameObject* terminal =
            At(std::string(city::kRoot) + std::to_string(n) + "/" + city::kTerminal);
        ASSERT_NE(terminal, nullptr);
        EXPECT_LT(std::abs(terminal->transform().position().x - c.terminalX), 1.0f);
        bool named = false;
        Walk(terminal, [&](eng::GameObject* o) {
            if (auto* t = o->GetComponent<eng::TextMesh>())
                named = named || t->text == "Terminal " + c.name;
        });
        EXPECT_TRUE(named);
        EXPECT_EQ(engine().FindObjectsOfType<FlagAnimatedMesh>().size(), 4u);

        // The entry signs name the stored city; set it now and let them write it again.
        eng::PlayerPrefs::SetString("Kota" + std::to_string(n), "Kota Uji " + std::to_string(n));
        auto signs = engine().FindObjectsOfType<CityManager>();
        ASSERT_EQ(signs.size(), 2u);
        const content::TownExtent town = content::TownOf(c);
        for (CityManager* s : signs) {
            s->Start();
            EXPECT_EQ(s->currentSceneID, n);
            ASSERT_TRUE(s->signText1 && s->signText2);
            EXPECT_EQ(s->signText1->text, "Kota Uji " + std::to_string(n));
            EXPECT_EQ(s->signText2->text, "Kota Uji " + std::to_string(n));
            const float x = s->transform().position().x;
            // At an end of the town, or a little in where the railway or a quay takes the end.
            EXPECT_TRUE(x > town.from && x < town.to) << x;
            // Takes the distance to the nearer end of the town. In a town from 1000 to 2000, a
            // sign at 1900 is min(900, 100) = 100 from an end, which is within the limit.
            EXPECT_LT(std::min(x - town.from, town.to - x), 120.0f) << x;
        }
        EXPECT_GE(engine().FindObjectsOfType<CharacterWalk>().size(), 3u);
        EXPECT_GE(engine().FindObjectsOfType<ChickenController>().size(), 6u);
        EXPECT_GE(engine().FindObjectsOfType<GoatController>().size(), 4u);
    }
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(CityTilesTest, EveryStopAndGoodsSiteOfThePlanStandsInItsTileWithItsPeopleOrCrates) {
    ASSERT_TRUE(StartFresh("Terrain 1"));
    for (int n = 1; n <= WorldPlan::kTiles; ++n) {
        SCOPED_TRACE("Terrain " + std::to_string(n));
        if (n > 1) {
            ASSERT_TRUE(scenes().LoadNow("Terrain " + std::to_string(n)));
        }
        Step();
        auto signs = eng::GameObject::FindGameObjectsWithTag(tag::Penumpang);
        int expected = 0, sides = 0;
        for (const WorldStop& s : plan.stops()) {
            if (plan.TileOf(s.x) != n) continue;
            ++expected;
            // Two bits record the kerbs seen, 1 for the positive side and 2 for the other. Stops
            // on both give 1 | 2 = 3, which is tested after the loop.
            sides |= s.side > 0 ? 1 : 2;
            const Vec3 kerb = plan.KerbPoint(s.x, s.side);
            eng::GameObject* found = nullptr;
            for (eng::GameObject* sign : signs)
                if (Flat(sign->transform().position(), kerb) < 3.0f) found = sign;
            ASSERT_NE(found, nullptr) << "stop at " << s.x;
            auto* trigger = found->GetComponent<eng::BoxCollider>();
            ASSERT_TRUE(trigger && trigger->isTrigger);
            // The trigger reaches into the lane of the traffic that keeps to this kerb.
            const Vec3 reach = found->transform().TransformPoint(trigger->center);
            // The heading is the kerb's side times the driving side, so side -1 with driving side
            // 1 gives -1. The lane index is half the lane count in whole numbers: 2 for 4 lanes.
            EXPECT_LT(Flat(reach, plan.LanePoint(s.x, s.side * (plan.DrivingSide(1)),
                                                 plan.LanesAt(s.x) / 2)),
                      3.0f);
            eng::Transform* stop = found->transform().parent();
            ASSERT_NE(stop, nullptr);
            ASSERT_GE(stop->childCount(), 2);
            // The stop's second child holds one child per waiting passenger, so the order of the
            // stop's children matters here.
            EXPECT_EQ(stop->GetChild(1)->childCount(), s.passengers) << "stop at " << s.x;
        }
        EXPECT_GE(expected, 3);
        EXPECT_EQ(sides, 3) << "stops on both kerbs";
        // The loop finds a planned stop that has no sign. Comparing the totals also finds a sign
        // that no planned stop accounts for.
        EXPECT_EQ(static_cast<int>(signs.size()), expected);

        auto sites = eng::GameObject::FindGameObjectsWithTag(tag::Pickup);
        int goods = 0;
        for (const WorldPickup& p : plan.pickups()) {
            if (plan.TileOf(p.x) != n) continue;
            ++goods;
            eng::GameObject* found = nullptr;
            for (eng::GameObject* sign : sites)
                if (Flat(sign->transform().position(), plan.KerbPoint(p.x, p.side)) < 3.0f)
                    found = sign;
            ASSERT_NE(found, nullptr) << "pick-up at " << p.x;
            eng::Transform* site = found->transform().parent();
            ASSERT_TRUE(site && site->childCount() >= 2);
            EXPECT_GE(site->GetChild(1)->childCount(), 1) << "crates wait there";
        }
        EXPECT_EQ(static_cast<int>(sites.size()), goods);
    }
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(CityTilesTest, ABusHaltedAtARoadsideStopRaisesTheBoardingState) {
    ASSERT_TRUE(StartInFirstTile());
    const WorldStop* stop = nullptr;
    // There is no break, so the last matching stop of the first tile is the one used.
    for (const WorldStop& s : plan.stops())
        if (plan.TileOf(s.x) == 1 && s.side == -1) stop = &s;
    ASSERT_NE(stop, nullptr);
    const int heading = stop->side * plan.DrivingSide(1);
    Ground(stop->x, 200.0f);
    const content::RoadFrame f = plan.RoadAt(stop->x);
    const Vec3 dir = f.forward * static_cast<float>(heading);
    // The bus must face the way its lane runs. With the road along +x and heading -1, dir is (-1,
    // 0, 0) and the yaw comes out as -90.
    PlaceBus(plan.LanePoint(stop->x, heading, f.lanes / 2), std::atan2(dir.x, dir.z) * 57.2957795f);
    auto* riders = Bus()->GetComponent<PenumpangManager>();
    ASSERT_NE(riders, nullptr);
    ASSERT_TRUE(StepUntil([&] { return riders->Penumpang; }, 30));
    EXPECT_EQ(static_cast<int>(riders->daftarPenumpang.size()), stop->passengers);
    Step(2);
    EXPECT_TRUE(trip->ButtonBukaPintu->activeSelf()) << "the board-passengers button shows";
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(CityTilesTest, ABusHaltedAtAGoodsSiteFindsItsCrates) {
    ASSERT_TRUE(StartInFirstTile());
    ASSERT_FALSE(plan.pickups().empty());
    const WorldPickup& site = plan.pickups().front();
    const int tile = plan.TileOf(site.x);
    // The first pick-up of the plan may lie in another tile, so its tile is looked up and loaded
    // additively, to join the scenes already there and not replace them.
    ASSERT_TRUE(scenes().LoadNow("Terrain " + std::to_string(tile), eng::LoadSceneMode::Additive));
    Step();
    const int heading = site.side * plan.DrivingSide(1);
    Ground(site.x, 200.0f);
    const content::RoadFrame f = plan.RoadAt(site.x);
    const Vec3 dir = f.forward * static_cast<float>(heading);
    PlaceBus(plan.LanePoint(site.x, heading, f.lanes / 2), std::atan2(dir.x, dir.z) * 57.2957795f);
    auto* goods = Bus()->GetComponent<PickupManager>();
    ASSERT_NE(goods, nullptr);
    ASSERT_TRUE(StepUntil([&] { return goods->Pickup; }, 30));
    eng::GameObject* crates = goods->Barang.get();
    ASSERT_NE(crates, nullptr);
    // Finding the site must also have hung the crates under the manager's Parent object, so the
    // transform's parent is compared and not just the pointer to the crates.
    EXPECT_EQ(crates->transform().parent(), &goods->Parent.get()->transform());
    EXPECT_GE(crates->transform().childCount(), 1);
    EXPECT_EQ(goods->Tanda.get()->tag(), tag::Pickup);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(CityTilesTest, OnlyTheLightsOfTheTripsTrafficSideRun) {
    ASSERT_TRUE(StartInFirstTile());
    auto* manager = engine().FindObjectOfType<TrafficLightManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->PerempatanKiri && manager->PerempatanKanan);
    EXPECT_EQ(manager->PerempatanKiri->name(), city::kLightsKiri);
    EXPECT_EQ(manager->PerempatanKanan->name(), city::kLightsKanan);
    // Holds the side the trip started with. It is not updated when the side is switched below, so
    // from there on it names the former side.
    const bool kanan = trip->lajurTraffic == LajurTraffic::LajurKanan;
    EXPECT_EQ(manager->PerempatanKiri->activeSelf(), !kanan);
    EXPECT_EQ(manager->PerempatanKanan->activeSelf(), kanan);
    // A crossroads in this tile: four heads in each set, their reds tagged and solid to rays.
    for (eng::GameObject* set : {manager->PerempatanKiri, manager->PerempatanKanan}) {
        auto* j = set->GetComponent<Perempatan>();
        ASSERT_NE(j, nullptr);
        for (eng::GameObject* red : {j->Merah1, j->Merah2, j->Merah3, j->Merah4}) {
            ASSERT_NE(red, nullptr);
            EXPECT_EQ(red->tag(), tag::LampuMerah);
            ASSERT_NE(red->GetComponent<eng::BoxCollider>(), nullptr);
        }
        EXPECT_TRUE(j->Hijau1 && j->Hijau2 && j->Hijau3 && j->Hijau4);
    }
    // The trip is switched to the other side and Start is called by hand, so that the manager
    // chooses its set again. The two expectations after it are the earlier ones reversed.
    trip->lajurTraffic = kanan ? LajurTraffic::LajurKiri : LajurTraffic::LajurKanan;
    manager->Start();
    EXPECT_EQ(manager->PerempatanKiri->activeSelf(), kanan);
    EXPECT_EQ(manager->PerempatanKanan->activeSelf(), !kanan);
    Step(2);
    // Since kanan still tells the former side, the set that runs now is the opposite one: a trip
    // that began on LajurKanan now runs PerempatanKiri.
    auto* running =
        (kanan ? manager->PerempatanKiri : manager->PerempatanKanan)->GetComponent<Perempatan>();
    auto* idle =
        (kanan ? manager->PerempatanKanan : manager->PerempatanKiri)->GetComponent<Perempatan>();
    const float before = idle->timer;
    Step(30);
    EXPECT_GT(running->timer, 0.3f);
    // Exact equality of floats is right here, because a timer that is not advanced keeps the very
    // same value.
    EXPECT_EQ(idle->timer, before) << "the switched-off set does not cycle";
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(CityTilesTest, ATrafficCarWaitsAtARedHeadAndDrivesOnAtGreen) {
    ASSERT_TRUE(StartInFirstTile());
    auto* manager = engine().FindObjectOfType<TrafficLightManager>();
    ASSERT_NE(manager, nullptr);
    eng::GameObject* set = trip->lajurTraffic == LajurTraffic::LajurKanan ? manager->PerempatanKanan
                                                                          : manager->PerempatanKiri;
    auto* lights = set->GetComponent<Perempatan>();
    ASSERT_NE(lights, nullptr);
    const float jx = plan.city(1).junction.x;
    // The car comes from smaller x, so the line it must stop at lies before the junction's middle.
    const float stopLine = jx - content::kStopLineFromMiddle;
    Ground(jx, 500.0f);
    // The bus waits by the roadside behind, near enough for the car to stay on the road.
    const content::RoadFrame behind = plan.RoadAt(jx - 160.0f);
    PlaceBus(behind.centre + behind.left * 20.0f, 90.0f);

    // An eastbound lane through the junction, as the world's traffic paths run.
    engine().BeginBatch();
    eng::GameObject* o = engine().CreateObject("JalurUji");
    auto* path = o->AddComponent<TrafficManager>();
    path->numberOfWays = 1;
    // Thirteen points 20 apart run from 140 before the junction to 100 beyond it: -140 + 20 * 12 =
    // 100. Point 7 lies at the middle itself.
    for (int i = 0; i <= 12; ++i) {
        eng::GameObject* p = engine().CreateObject("Titik" + std::to_string(i));
        p->transform().SetParent(&o->transform(), false);
        p->transform().SetPosition(plan.LanePoint(jx - 140.0f + 20.0f * i, 1));
        path->pathPoint.push_back(p);
    }
    path->SetEnabled(false);  // no spawn passes of its own
    engine().EndBatch();
    Step();

    // The two waits below take at most 20 + 8 = 28 seconds at 60 steps a second, which fits within
    // the 39 seconds of red. Longer waits could let head 1 turn green before the checks.
    lights->timer = 10.0f;  // all red, then the other heads' turns: 39 s of red for head 1
    eng::GameObject* car = path->SpawnCarAt(0, 1, 0, 19, 12.0f);
    ASSERT_NE(car, nullptr);
    auto* driver = car->GetComponents<CarAIController>().back();
    // The world x of the car's front, read anew at each call. As the lane runs towards larger x, a
    // smaller value than the stop line means the car has not reached it.
    auto front = [&] { return driver->fwdVector.x; };
    ASSERT_TRUE(StepUntil([&] { return driver->tempStop; }, 60 * 20)) << "it sees the red";
    // Seeing the red is only the start of braking, so the car gets 8 more seconds to come almost
    // to rest before its place and speed are checked.
    Step(60 * 8);
    EXPECT_TRUE(set->GetComponent<Perempatan>()->Merah1->activeSelf());
    EXPECT_LT(front(), stopLine) << "it waits before the stop line";
    EXPECT_GT(front(), stopLine - 30.0f) << "close to the line";
    EXPECT_LT(glm::length(driver->rigbody->velocity()), 1.0f);

    lights->timer = 48.99f;  // the cycle wraps: head 1 turns green
    // Passing 20 beyond the middle shows that the car crossed the junction and did not merely
    // creep over the line. The red head is checked straight after, to confirm it is off.
    ASSERT_TRUE(StepUntil([&] { return front() > jx + 20.0f; }, 60 * 15)) << "it drives on";
    EXPECT_FALSE(lights->Merah1->activeSelf());
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace trayek::testing

// Map travel, the finish and the teleports of the trip controller: the map change for each
// sensor on both traffic sides (and one outside 1..4), the finish paid once with and without
// the rewarded advert, the paid teleport at 199, 200 and 201 coins, the advert teleport, the
// ferry carrying the bus and putting it into "Play" so that it outlives the ferry's tile, and a
// tile unloaded under the bus while it stands in one of the tile's stops.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdsController.h"
#include "game/ads/Config.h"
#include "game/common/Keuangan.h"
#include "game/common/SceneLoading.h"
#include "game/input/GameInput.h"
#include "game/input/MenuJeda.h"
#include "game/route/KapalManager.h"
#include "game/route/KapalWalk.h"
#include "game/route/PenumpangManager.h"
#include "game/route/SpawnManager.h"
#include "game/trip/GameManager.h"
#include "packages/waypoints/WaypointMover.h"
#include "services/ads/AdNetwork.h"
#include "services/analytics/Analytics.h"
#include "tests/game/trip/TripFixture.h"

namespace trayek {
// Printed as its name in test names and messages, not as the bytes of the value.
static void PrintTo(LajurTraffic side, std::ostream* os) {
    *os << (side == LajurTraffic::LajurKiri ? "LajurKiri" : "LajurKanan");
}
}  // namespace trayek

namespace trayek::testing {
namespace {

using nlohmann::json;

// Where tile n's data children stand, from its origin x = (n - 1) * 3000.
eng::Vec3 TilePoint(int tile, int child) {
    // Tile 2, child 3 gives x = 3000 + 300 + 300 = 3600 and z = 120. Neighbouring children are
    // about 108 apart, so a wrong arrival point cannot pass the tolerance of 0.2.
    return {static_cast<float>((tile - 1) * 3000 + 300 + 100 * child), 0.0f,
            static_cast<float>(40 * child)};
}
// Indexed by child like TilePoint; steps of 10 degrees keep the headings apart under the tolerance
// of 1.
constexpr float kYaw[] = {0, 10, 20, 30, 40, 50};

json Quat(float yawDegrees) {
    eng::Quat q = eng::math::Euler(0.0f, yawDegrees, 0.0f);
    // The scene format wants x, y, z, w, while the engine's constructor takes w first.
    return {q.x, q.y, q.z, q.w};
}

// A tile with its data object ("Crane", four arrivals, the viewpoints) and a stop: a sign
// tagged "Penumpang" and a group of two passengers.
json TileScene(int tile) {
    json objects = json::array();
    // Parents are named by id, so the data object's 1 must match the "parent" of its children
    // below.
    objects.push_back({{"id", 1}, {"name", "Terrain " + std::to_string(tile) + " Data"}});
    // The order fixes the child index that TilePoint, kYaw and the arrival cases use: Tiba1 is
    // child 1, Sinematik child 5.
    const char* names[] = {"Crane", "Tiba1", "Tiba2", "Tiba3", "Tiba4", "Sinematik"};
    for (int i = 0; i < 6; ++i) {
        // The data object itself has no position, so these local coordinates are also the world
        // coordinates the tests compare with.
        eng::Vec3 p = TilePoint(tile, i);
        objects.push_back({{"id", 10 + i},
                           {"name", names[i]},
                           {"parent", 1},
                           {"position", {p.x, p.y, p.z}},
                           {"rotation", Quat(kYaw[i])}});
    }
    objects.push_back({{"id", 20}, {"name", "Halte"}});
    // The sign comes before the group, which makes the group child 1 of the stop. The sign has no
    // collider, so a test must report the stop to the bus by hand.
    objects.push_back({{"id", 21}, {"name", "Tanda"}, {"parent", 20}, {"tag", "Penumpang"}});
    objects.push_back({{"id", 22}, {"name", "Penumpang"}, {"parent", 20}});
    objects.push_back({{"id", 23}, {"name", "Penumpang1"}, {"parent", 22}});
    objects.push_back({{"id", 24}, {"name", "Penumpang2"}, {"parent", 22}});
    return {{"format", 1}, {"objects", objects}};
}

class TravelTest : public TripTest {
  protected:
    TravelTest() {
        // Network, analytics and the initialised flag are static and outlive a test; without the
        // reset an earlier test's adverts and events would leak into this one.
        svc::AdNetwork::Reset();
        svc::Analytics::Reset();
        AdsController::_isInitialized = false;
        // Written before a trip starts, since tile 1 is loaded by the trip and tiles 2 and 3 by
        // map changes.
        for (int tile : {1, 2, 3})
            world.WriteScene("Terrain " + std::to_string(tile), TileScene(tile));
    }
    ~TravelTest() override {
        svc::AdNetwork::Reset();
        svc::Analytics::Reset();
    }

    // A trip from city 1 to city 4 (fare 1500) with the rewarded unit set, tile 1 loaded.
    void Begin(LajurTraffic side = LajurTraffic::LajurKiri) {
        // The route and the advert unit have to be in place before StartTrip, which begins the
        // trip with them.
        eng::PlayerPrefs::SetInt("OriginID", 1);
        eng::PlayerPrefs::SetInt("DestinationID", 4);
        world.CreateWith<Config>("AdsConfig")->Rewarded = "u/rewarded";
        StartTrip([side](GameManager& g) { g.lajurTraffic = side; });
        // A failed ASSERT here leaves only Begin; the calling test still goes on.
        ASSERT_TRUE(world.StepUntil([&] { return !canvasLoading->activeSelf(); }));
        ASSERT_TRUE(gm->Esquina);
        ASSERT_EQ(gm->TotalGaji, 1500);
        world.StepSeconds(0.7f);  // the rewarded advert has loaded
    }
    // The bus touched a sensor of tile `from` leading to `to` with number `id`.
    void Cross(int from, int to, int id) {
        // These are the fields the bus's sensor would fill; the frame after them lets the manager
        // see them before the button is pressed.
        bus.spawn->currentScene = "Terrain " + std::to_string(from);
        bus.spawn->nextScene = "Terrain " + std::to_string(to);
        bus.spawn->sensorID = id;
        world.StepFrames(1);
        gm->TombolNextMap();
        // On the first poll the old tile is still loaded, so a loading canvas that has not
        // appeared yet cannot end the wait early.
        ASSERT_TRUE(world.StepUntil([&] {
            return !canvasLoading->activeSelf() &&
                   !world.scenes().IsSceneLoaded(bus.spawn->currentScene);
        }));
        world.StepFrames(1);
    }
    eng::Vec3 BusAt() const { return bus.root->transform().position(); }
    // Reads the saved balance, so the tests see what was really paid out, not a figure held by the
    // manager.
    int Money() const { return eng::PlayerPrefs::GetInt("Currency"); }
    int Events(const std::string& name) const {
        int n = 0;
        // Counts exact name matches among all events recorded since the last reset.
        for (const auto& e : svc::Analytics::recorded()) n += e.name == name ? 1 : 0;
        return n;
    }
};

std::string SideName(LajurTraffic side) {
    // Becomes part of the test name, where only letters, digits and underscores are allowed.
    return side == LajurTraffic::LajurKiri ? "LajurKiri" : "LajurKanan";
}

class MapChangeTest : public TravelTest, public ::testing::WithParamInterface<LajurTraffic> {};

TEST_P(MapChangeTest, TheBusArrivesAtTheArrivalPointOfItsSensorShiftedByTheTrafficSide) {
    // Sensor id -> the arrival child of the next tile and its world-z shift keeping right;
    // the tiles are crossed 1 -> 2 -> 3 -> 2 -> 1.
    struct Case {
        // The order matters: each case starts on the tile the one before it loaded, so the four
        // form one round trip.
        int from, to, id;
        int child;
        float shiftKanan;
    } cases[] = {{1, 2, 1, 2, 2.0f}, {2, 3, 2, 1, -3.0f}, {3, 2, 3, 4, 3.0f}, {2, 1, 4, 3, -3.0f}};
    const LajurTraffic side = GetParam();
    Begin(side);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sensor " << c.id);
        Cross(c.from, c.to, c.id);
        const std::string next = "Terrain " + std::to_string(c.to);
        EXPECT_TRUE(world.scenes().IsSceneLoaded(next));
        EXPECT_FALSE(world.scenes().IsSceneLoaded("Terrain " + std::to_string(c.from)));
        EXPECT_EQ(gm->Esquina->name(), next + " Data");
        // Keeping left mirrors the shift. Sensor 1 leads to tile 2, child 2, at (3500, 0, 80):
        // keeping right the bus stands at z = 82, keeping left at z = 78.
        float shift = side == LajurTraffic::LajurKanan ? c.shiftKanan : -c.shiftKanan;
        eng::Vec3 want = TilePoint(c.to, c.child) + eng::Vec3(0, 0, shift);
        // The smallest shift is 2, so a bus on the wrong side would be at least 4 away, far over
        // the tolerance.
        EXPECT_NEAR(glm::distance(BusAt(), want), 0.0f, 0.2f) << BusAt().x << " " << BusAt().z;
        float yaw = eng::math::ToEuler(bus.root->transform().rotation()).y;
        EXPECT_NEAR(yaw, kYaw[c.child], 1.0f);
        // The throttle must be released, or the bus would drive off from its arrival point.
        EXPECT_EQ(GameInput::accelAmount, 0.0f);
        EXPECT_FALSE(panelLoadingMap->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(BothSides, MapChangeTest,
                         ::testing::Values(LajurTraffic::LajurKiri, LajurTraffic::LajurKanan),
                         [](const auto& p) { return SideName(p.param); });

TEST_F(TravelTest, ASensorOutsideOneToFourLoadsTheNextTileWithoutMovingTheBus) {
    Begin();
    const eng::Vec3 before = BusAt();
    // The tiles are exchanged as for a known sensor; only the placing of the bus depends on the
    // id.
    Cross(1, 2, 7);
    EXPECT_TRUE(world.scenes().IsSceneLoaded("Terrain 2"));
    EXPECT_FALSE(world.scenes().IsSceneLoaded("Terrain 1"));
    // Half a unit leaves room for the physics to settle, while the arrival points of tile 2 lie
    // thousands away.
    EXPECT_NEAR(glm::distance(BusAt(), before), 0.0f, 0.5f);
}

TEST_F(TravelTest, TheSensorStartsTheMapChangeWhichCoversTheViewThenAsks) {
    Begin();
    bus.spawn->currentScene = "Terrain 1";
    bus.spawn->nextScene = "Terrain 2";
    bus.spawn->sensorID = 1;
    // Runs the routine as the sensor would, without Cross, which presses the confirming button
    // directly and skips this part.
    bus.spawn->StartRoutine(gm->LoadNewMap());
    // The two steps bracket the moment the panel opens: not yet at 0.9 s, open by 1.1 s, with the
    // fade already visible in between.
    world.StepSeconds(0.9f);
    EXPECT_FALSE(panelLoadingMap->activeSelf());
    EXPECT_GT(screenFade->color.a, 0.3f);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(panelLoadingMap->activeSelf());
}

TEST_F(TravelTest, FinishWithoutTheAdvertPaysTheFareOnceHoweverOftenItIsPressed) {
    Begin();
    const int start = Money();
    gm->TombolFinishNo();
    gm->TombolFinishNo();
    gm->TombolFinishYes();  // a late advert changes nothing either
    // Long enough for anything started by the late advert press to play out before the balance is
    // read.
    world.StepSeconds(20.0f);
    EXPECT_EQ(Money(), start + 1500);
    // Both presses are recorded although only one pays; the event counts presses, not payments.
    EXPECT_EQ(Events("tombol_finish_no"), 2);
    EXPECT_TRUE(world.Logged("SceneLoading: no loading manager; loading \"Menu\" directly"));
}

TEST_F(TravelTest, TheWayBackToTheMenuIsTakenOnceWhicheverExitsArePressed) {
    // With a real Menu scene the load can complete, so the listener below has something to count.
    world.WriteScene("Menu", {{"format", 1}, {"objects", nlohmann::json::array()}});
    Begin();
    int menuLoads = 0;
    // Tiles can also raise this event, so only scenes named "Menu" are counted.
    world.scenes().AddLoadedListener([&](eng::Scene& scene, eng::LoadSceneMode) {
        if (scene.name() == "Menu") ++menuLoads;
    });
    auto* pause = world.CreateWith<MenuJeda>("CanvasJeda");
    const int start = Money();
    gm->KembaliKemenu();
    gm->KembaliKemenu();
    gm->TombolHome();
    pause->TombolKeMenu();  // the pause panel's way out, while the fade to the menu runs
    EXPECT_TRUE(gm->leaving());
    // Here the event counts accepted exits, unlike the finish button, whose every press is
    // recorded.
    EXPECT_EQ(Events("kembali_kemenu"), 1) << "an ignored press is not an exit";
    // Paying and leaving are guarded separately: the fare is still due although the way to the
    // menu is already taken.
    gm->TombolFinishNo();  // still pays the fare, but loads nothing more
    EXPECT_EQ(Money(), start + 1500);
    world.StepSeconds(2.0f);
    EXPECT_EQ(menuLoads, 1);
    // The message would show that the finish press had started a load of its own.
    EXPECT_FALSE(world.Logged("SceneLoading: no loading manager; loading \"Menu\" directly"));
}

TEST_F(TravelTest, FinishWithTheAdvertWatchedToTheEndPaysThreeTimesTheFareOnce) {
    Begin();
    const int start = Money();
    gm->TombolFinishYes();
    EXPECT_TRUE(gm->rewardedFinish);
    // Stops one second before the advert ends; the later step of 2 s passes the end by one second.
    world.StepSeconds(svc::AdNetwork::settings().rewardedSeconds - 1.0f);
    EXPECT_EQ(Money(), start);  // not before the end
    // Claims the plain fare first, so the total stays at 1500 and the reward that follows must not
    // add 4500 or the missing 3000.
    gm->TombolFinishNo();       // pressed while the advert still plays
    EXPECT_EQ(Money(), start + 1500);
    world.StepSeconds(2.0f);
    EXPECT_EQ(Money(), start + 1500) << "the reward after the fare was paid pays nothing";
    // The late reward still clears the pending flag, though it pays nothing.
    EXPECT_FALSE(gm->rewardedFinish);
}

TEST_F(TravelTest, FinishYesPaysTheTripledFareAndFinishNoThenPaysNothing) {
    Begin();
    const int start = Money();
    gm->TombolFinishYes();
    world.StepSeconds(svc::AdNetwork::settings().rewardedSeconds + 0.2f);
    // 3 x 1500 = 4500. The total itself is tripled, so a plain finish that paid again would add
    // another 4500.
    EXPECT_EQ(Money(), start + 4500);
    EXPECT_EQ(gm->TotalGaji, 4500);
    gm->TombolFinishNo();
    EXPECT_EQ(Money(), start + 4500);
}

TEST_F(TravelTest, FinishYesWithoutAReadyAdvertThenNoPaysTheFareOnce) {
    // Scripted before Begin, because the rewarded advert is requested while Begin runs.
    svc::AdNetwork::Script(svc::AdFormat::Rewarded, {svc::LoadOutcome::Kind::NoFill, ""});
    Begin();
    const int start = Money();
    gm->TombolFinishYes();
    EXPECT_TRUE(world.Logged("Rewarded ad is not ready yet."));
    // The wish for the reward stays set although no advert was shown, and it must not block the
    // plain fare.
    EXPECT_TRUE(gm->rewardedFinish);
    gm->TombolFinishNo();
    world.StepSeconds(1.0f);
    EXPECT_EQ(Money(), start + 1500);
}

TEST_F(TravelTest, ThePaidTeleportNeedsTwoHundredCoins) {
    Begin();
    eng::GameObject* shop = world.Create("PanelShop");
    gm->Shop = shop;
    auto* body = bus.root->GetComponent<eng::Rigidbody>();
    const eng::Vec3 away = BusAt();
    const eng::Vec3 crane = TilePoint(1, 0);
    // One below, exactly at and one above the price: 199 is refused and kept, 200 leaves 0 and 201
    // leaves 1.
    for (int money : {199, 200, 201}) {
        SCOPED_TRACE(money);
        // Each round restores the closed shop, the place and a speed of 5, so no result carries
        // over from the round before.
        shop->SetActive(false);
        body->SetPosition(away);
        body->SetVelocity({0, 0, 5});
        world.StepFrames(1);
        eng::PlayerPrefs::SetInt("Currency", money);
        gm->teleportPlayerPay();
        world.StepFrames(1);
        if (money < 200) {
            EXPECT_EQ(Money(), money);
            EXPECT_TRUE(shop->activeSelf());
            EXPECT_GT(glm::distance(BusAt(), crane), 100.0f);
        } else {
            EXPECT_EQ(Money(), money - 200);
            EXPECT_FALSE(shop->activeSelf());
            EXPECT_NEAR(glm::distance(BusAt(), crane), 0.0f, 0.3f);
            // The teleport must also stop the bus, or it would roll on from the crane with its old
            // speed.
            EXPECT_LT(glm::length(body->velocity()), 0.5f);
        }
    }
    // The refused press is recorded too, hence three events for two teleports.
    EXPECT_EQ(Events("tombol_teleport_pay"), 3);
}

TEST_F(TravelTest, WithoutATeleportTargetThePaidTeleportTakesNoMoney) {
    Begin();
    // The teleport target belongs to the tile's data, so it disappears with the tile while the
    // trip goes on.
    world.scenes().UnloadAsync("Terrain 1");
    world.StepFrames(2);
    ASSERT_FALSE(gm->Crane);
    eng::PlayerPrefs::SetInt("Currency", 1000);
    gm->teleportPlayerPay();
    // With 1000 coins the price is no obstacle, so the unchanged balance shows that the target is
    // checked before paying.
    EXPECT_EQ(Money(), 1000);
    EXPECT_TRUE(world.Logged("no teleport target"));
}

TEST_F(TravelTest, TheAdvertTeleportMovesTheBusOnlyOnceTheAdvertIsWatched) {
    Begin();
    gm->TombolTeleport();
    EXPECT_TRUE(gm->rewardedTeleport);
    // The advert is still playing at this point, so the press alone must not have moved the bus.
    world.StepSeconds(3.0f);
    EXPECT_GT(glm::distance(BusAt(), TilePoint(1, 0)), 5.0f);
    world.StepSeconds(svc::AdNetwork::settings().rewardedSeconds);
    EXPECT_NEAR(glm::distance(BusAt(), TilePoint(1, 0)), 0.0f, 0.3f);
    EXPECT_FALSE(gm->rewardedTeleport);
    // The closed advert is replaced by the next one.
    world.StepSeconds(0.7f);
    // Showing an advert uses it up, so a second teleport depends on this reload.
    EXPECT_TRUE(gm->rewardedAd().ready());
}

TEST_F(TravelTest, ATileUnloadedUnderTheBusStandingInItsStopLosesNothingAndCrashesNothing) {
    Begin();
    eng::GameObject* sign = world.Find("Tanda");
    ASSERT_NE(sign, nullptr);
    // Reached through the stop as child 1. The reference is valid only until Cross unloads the
    // tile and is not used after it.
    eng::Transform& group = world.Find("Halte")->transform().GetChild(1)->gameObject().transform();
    bus.stops->Penumpang = true;
    bus.stops->Parent = world.Find("Halte");
    bus.stops->Tanda = sign;
    bus.stops->Barang = &group.gameObject();
    bus.stops->daftarPenumpang = {&group.GetChild(0)->gameObject(),
                                  &group.GetChild(1)->gameObject()};
    world.StepFrames(1);
    ASSERT_TRUE(buttonBukaPintu->activeSelf());
    const int money = Money();
    Cross(1, 2, 1);
    // No test code clears these fields; they must be empty because the stop went with its tile.
    EXPECT_FALSE(bus.stops->Penumpang);
    EXPECT_FALSE(bus.stops->Tanda);
    EXPECT_TRUE(bus.stops->passengers().empty());
    EXPECT_FALSE(buttonBukaPintu->activeSelf());
    gm->AngkutPenumpang();  // a late press reads nothing of the gone stop
    world.StepFrames(2);
    EXPECT_EQ(Money(), money);
    EXPECT_NE(bus.root, nullptr);
}

TEST_F(TravelTest, TheFerryCarriesTheBusAndPutsItIntoPlaySoThatItOutlivesTheFerrysTile) {
    Begin();
    eng::Scene* play = world.engine().CreateScene("Play");
    // The bus needs a home scene of its own, so that the later checks can tell it apart from the
    // ferry's tile.
    world.engine().MoveObjectToScene(bus.root, play);
    eng::Scene* tile = world.scenes().FindLoaded("Terrain 1");
    ASSERT_NE(tile, nullptr);
    // The batch keeps the ferry's parts together: its mover is switched off and its trigger
    // attached before the batch ends.
    world.engine().BeginBatch();
    eng::GameObject* ferry = world.Create("Kapal", tile);
    ferry->transform().SetPosition(BusAt());
    auto* follower = ferry->AddComponent<pkg::WaypointMover>();
    follower->SetEnabled(false);
    ferry->AddComponent<KapalWalk>();
    eng::GameObject* trigger = world.Create("TandaKapal", tile);
    trigger->SetTag("Kapal");
    trigger->transform().SetParent(&ferry->transform(), false);
    world.engine().EndBatch();
    world.StepFrames(1);

    bus.ferry->KapalMaju = true;
    bus.ferry->Tanda = trigger;
    bus.ferry->Barang = ferry;
    world.StepFrames(1);
    ASSERT_TRUE(buttonKapal->activeSelf());
    const float triggerY = trigger->transform().position().y;
    gm->TombolKapalMaju();
    EXPECT_TRUE(follower->enabled());
    // The ferry's sign drops by 10 like a stop's, and its mover starts with the same press.
    EXPECT_NEAR(trigger->transform().position().y, triggerY - 10.0f, 1e-4f);
    EXPECT_EQ(bus.root->transform().parent(), &ferry->transform());

    const eng::Vec3 start = BusAt();
    // Moved by hand, as the mover has no path here; only the parent link can carry the bus along.
    ferry->transform().SetPosition(ferry->transform().position() + eng::Vec3(0, 0, 80));
    world.StepFrames(3);
    EXPECT_NEAR(BusAt().z - start.z, 80.0f, 0.5f) << "the bus rides along";

    // Opening the door has to undo boarding completely: no parent, back in "Play", and a body
    // driven by physics again.
    ferry->SendMessage("BukaPintu");
    EXPECT_EQ(bus.root->transform().parent(), nullptr);
    EXPECT_EQ(bus.root->scene(), play);
    EXPECT_FALSE(bus.root->GetComponent<eng::Rigidbody>()->isKinematic);
    // Unloading now would take the bus with it if it still belonged to the ferry or its scene.
    world.engine().UnloadSceneNow(tile);
    world.StepFrames(3);
    // Asks by instance id, which also gives an answer for an object that has been destroyed.
    EXPECT_TRUE(eng::IsAliveInstance(bus.root->GetInstanceID()));
    EXPECT_FALSE(bus.ferry->KapalMaju);
    EXPECT_NEAR(BusAt().z - start.z, 80.0f, 1.0f);
}

}  // namespace
}  // namespace trayek::testing

// Boarding the passengers of a stop and loading goods at a pick-up site.
#include "engine/physics/BoxCollider.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PickupManager.h"
#include "game/trip/GameManager.h"
#include "packages/waypoints/WaypointManager.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"
#include "tests/game/trip/TripFixture.h"

namespace trayek::testing {
namespace {

// Checks how the game manager serves a passenger stop and a goods site beside the bus. Some tests
// write the bus's sensor fields by hand, through MakeStop or directly, to exercise the button
// handlers alone; the two "AtAReal" tests build trigger volumes with MakeSite and let stepped
// frames fill those fields. Either way a handler then lowers the sign and hangs the group or goods
// under a pickup point of the bus, and boarding also sets a door flag. Each test calls StartTrip
// before any helper touches the bus.
class StopsTest : public TripTest {
  protected:
    // A stop beside the bus: root, its sign (turned, so "down" is its own axis), and a group.
    struct Stop {
        // Plain pointers to objects of the world; once a test destroys root they must not be
        // followed any more.
        eng::GameObject *root, *sign, *group;
        std::vector<eng::GameObject*> passengers;
    };
    Stop MakeStop(int passengers) {
        Stop s;
        s.root = world.Create("Halte");
        s.root->transform().SetPosition(spawns[0]->transform().position() +
                                        eng::Vec3(4.0f, 0.0f, 0.0f));
        s.sign = world.Create("Tanda");
        s.sign->SetTag("Penumpang");
        s.sign->transform().SetParent(&s.root->transform(), false);
        // Rolled by 30 degrees, the up axis is about (-0.5, 0.87, 0), so 10 down along it is (5,
        // -8.7, 0). A sign lowered along world down would end about 5 units away and fail the
        // check.
        s.sign->transform().SetLocalEulerAngles(eng::Vec3(0.0f, 0.0f, 30.0f));
        s.group = world.Create("Rombongan");
        s.group->transform().SetParent(&s.root->transform(), false);
        s.group->transform().SetLocalPosition(eng::Vec3(1.0f, 0.0f, 2.0f));
        for (int i = 0; i < passengers; ++i) {
            eng::GameObject* p = world.Create("Penumpang" + std::to_string(i));
            p->transform().SetParent(&s.group->transform(), false);
            // Switched off here, so a mover found enabled later was switched on by boarding.
            p->AddComponent<pkg::WaypointMover>()->SetEnabled(false);
            s.passengers.push_back(p);
        }
        // The bus stands at the stop: what its passenger-stop component reports.
        bus.stops->Penumpang = true;
        // This stop has no collider, so these assignments stand in for the sensor's report.
        bus.stops->Parent = s.root;
        bus.stops->Tanda = s.sign;
        bus.stops->Barang = s.group;
        bus.stops->daftarPenumpang.assign(s.passengers.begin(), s.passengers.end());
        // The manager picks the reported stop up during a frame, so the step has to come before a
        // test presses the button or reads the manager's own list.
        world.StepFrames(1);
        return s;
    }
    static eng::Vec3 SignDown(const eng::GameObject* sign) {
        // Lowering changes the sign's position but not its rotation, so this offset is the same
        // before and after a press.
        return sign->transform().up() * -10.0f;
    }
};

TEST_F(StopsTest, BoardingLowersTheSignWalksThePassengersOpensTheKerbDoorAndTakesTheGroup) {
    StartTrip();
    Stop s = MakeStop(3);
    // Both places are recorded before the press, because boarding moves the sign and gives the
    // group a new parent.
    eng::Vec3 signAt = s.sign->transform().position();
    eng::Vec3 groupAt = s.group->transform().position();
    gm->AngkutPenumpang();
    EXPECT_LT(glm::distance(s.sign->transform().position(), signAt + SignDown(s.sign)), 1e-3f)
        << "10 down along the sign's own up axis";
    for (eng::GameObject* p : s.passengers)
        EXPECT_TRUE(p->GetComponent<pkg::WaypointMover>()->enabled());
    EXPECT_TRUE(gm->rotateKiri) << "left-hand traffic: the left door";
    EXPECT_FALSE(gm->rotateKanan);
    EXPECT_EQ(s.group->transform().parent(), &bus.stops->pickupPoint->transform());
    EXPECT_LT(glm::distance(s.group->transform().position(), groupAt), 1e-3f)
        << "keeps its world position";
    EXPECT_EQ(Plays("click"), 1);

    // The group now rides with the bus.
    bus.root->transform().SetPosition(bus.root->transform().position() +
                                      eng::Vec3(0.0f, 0.0f, 20.0f));
    EXPECT_LT(
        glm::distance(s.group->transform().position(), groupAt + eng::Vec3(0.0f, 0.0f, 20.0f)),
        1e-3f);

    // Pressing again keeps the door open and lowers the sign another 10.
    gm->AngkutPenumpang();
    // A handler that toggled the door would have closed it on this second press.
    EXPECT_TRUE(gm->rotateKiri);
    // The sign stays a child of the stop, so the bus's drive of 20 does not enter its expected
    // place; two presses add up to 20 along its axis.
    EXPECT_LT(glm::distance(s.sign->transform().position(), signAt + 2.0f * SignDown(s.sign)),
              1e-3f);
    EXPECT_EQ(Plays("click"), 2);
}

TEST_F(StopsTest, RightHandTrafficOpensTheRightDoor) {
    // The traffic side is set through the callback, so that the trip runs with it before the stop
    // is built.
    StartTrip([](GameManager& g) { g.lajurTraffic = LajurTraffic::LajurKanan; });
    MakeStop(1);
    gm->AngkutPenumpang();
    EXPECT_TRUE(gm->rotateKanan);
    EXPECT_FALSE(gm->rotateKiri);
}

TEST_F(StopsTest, AStopWithoutPassengersStillLowersOpensAndTakesTheEmptyGroup) {
    StartTrip();
    Stop s = MakeStop(0);
    // The manager's list is empty rather than stale, so the press below really runs with no
    // passengers.
    EXPECT_TRUE(gm->daftarPenumpang.empty());
    gm->AngkutPenumpang();
    EXPECT_TRUE(gm->rotateKiri);
    EXPECT_EQ(s.group->transform().parent(), &bus.stops->pickupPoint->transform());
}

TEST_F(StopsTest, AStopUnloadedMeanwhileIsNotTouched) {
    StartTrip();
    Stop s = MakeStop(2);
    // Only the flag is reset by hand. The sign, group and list fields keep what MakeStop put
    // there, so the handler has to cope with references to destroyed objects.
    bus.stops->Penumpang = false;
    world.engine().DestroyImmediate(s.root);  // its tile went
    world.StepFrames(1);
    gm->AngkutPenumpang();  // from the console, say: the door still opens, nothing else is reached
    EXPECT_TRUE(gm->rotateKiri);
    // The pickup point stays empty because there was no living group to attach.
    EXPECT_EQ(bus.stops->pickupPoint->transform().childCount(), 0);
}

// A stop or goods site as a tile lays it out: a root, its sign with a trigger volume (child 0)
// and the group or goods (child 1), standing right beside the bus.
struct Site {
    eng::GameObject *root, *sign, *load;
};

Site MakeSite(eng::testing::HeadlessWorld& world, eng::Vec3 at, const std::string& tag,
              int passengers) {
    Site s;
    // The tag picks only the object names here; the layout is the same for both kinds of site.
    s.root = world.Create(tag == "Pickup" ? "Gudang" : "Halte");
    s.root->transform().SetPosition(at);
    s.sign = world.Create("Tanda");
    s.sign->transform().SetParent(&s.root->transform(), false);
    s.sign->SetTag(tag);
    auto* trigger = s.sign->AddComponent<eng::BoxCollider>();
    trigger->isTrigger = true;
    // Half the width is 2, so a sign 2.5 beside the bus still reaches its body. The height of 3 is
    // far less than the drop of 10, so a lowered sign leaves the bus.
    trigger->size = eng::Vec3(4.0f, 3.0f, 6.0f);
    s.load = world.Create(tag == "Pickup" ? "Peti" : "Rombongan");
    s.load->transform().SetParent(&s.root->transform(), false);
    for (int i = 0; i < passengers; ++i) {
        eng::GameObject* p = world.Create("Penumpang" + std::to_string(i));
        p->transform().SetParent(&s.load->transform(), false);
        auto* mover = p->AddComponent<pkg::WaypointMover>();
        mover->SetEnabled(false);
        mover->passenger = true;
        // Seats count from 1: passenger 0 gets seat 1 and so the path in waypoint1.
        mover->seat = i + 1;
        mover->speed = 4.0f;
    }
    return s;
}

// The bus's seat paths: from the kerb past the door to seat n, riding with the bus.
eng::GameObject* MakeSeats(eng::testing::HeadlessWorld& world, eng::GameObject* bus, int seats) {
    eng::GameObject* holder = world.Create("Kursi");
    holder->SetTag("Waypoint");
    holder->transform().SetParent(&bus->transform(), false);
    auto* seatPaths = holder->AddComponent<pkg::WaypointManager>();
    // Addresses of the manager's fields, so the loop can fill them by index. There are two, so
    // seats must lie in 0 to 2.
    pkg::WaypointPath** slots[] = {&seatPaths->waypoint1, &seatPaths->waypoint2};
    for (int n = 0; n < seats; ++n) {
        eng::GameObject* pathObject = world.Create("waypoint" + std::to_string(n + 1));
        pathObject->transform().SetParent(&holder->transform(), false);
        // Kerb, door, then the seat itself, in the bus's local space. The seat's z is -1 for n = 0
        // and -2 for n = 1, so two passengers end one unit apart.
        for (eng::Vec3 local : {eng::Vec3(1.6f, 0.0f, 4.0f), eng::Vec3(0.0f, 0.0f, 4.0f),
                                eng::Vec3(0.0f, 0.5f, -1.0f - static_cast<float>(n))}) {
            eng::GameObject* point = world.Create("Titik");
            point->transform().SetParent(&pathObject->transform(), false);
            point->transform().SetLocalPosition(local);
        }
        *slots[n] = pathObject->AddComponent<pkg::WaypointPath>();
    }
    return holder;
}

TEST_F(StopsTest, AtARealStopTheButtonShowsAndBoardingServesTheStopOnce) {
    StartTrip();
    eng::GameObject* seats = MakeSeats(world, bus.root, 2);
    Site stop = MakeSite(world, bus.root->transform().position() + eng::Vec3(2.5f, 0.0f, 0.0f),
                         "Penumpang", 2);
    // No field is written by hand here; the frames give the trigger volume time to reach the bus's
    // sensor and then the manager and its button.
    world.StepFrames(3);
    ASSERT_TRUE(gm->Penumpang) << "the bus's stop sensor reports the stop";
    EXPECT_TRUE(buttonBukaPintu->activeSelf());
    ASSERT_EQ(gm->daftarPenumpang.size(), 2u);

    gm->AngkutPenumpang();
    world.StepFrames(3);
    EXPECT_FALSE(gm->Penumpang) << "the lowered sign no longer touches the bus";
    EXPECT_FALSE(buttonBukaPintu->activeSelf());
    EXPECT_EQ(stop.load->transform().parent(), &bus.stops->pickupPoint->transform());
    for (eng::Transform* p : stop.load->transform().children())
        EXPECT_TRUE(p->gameObject().GetComponent<pkg::WaypointMover>()->enabled());
    EXPECT_FALSE(gm->kiri) << "the left door is swinging open";

    // The passengers walk their seat paths into the bus.
    world.StepSeconds(5.0f);
    // The group's children and the seat paths were created in the same order, so index n pairs
    // passenger n with seat n + 1. Child 2 of a path is its last point.
    for (int n = 0; n < 2; ++n) {
        eng::GameObject& p = stop.load->transform().GetChild(n)->gameObject();
        eng::Transform* seat = seats->transform().GetChild(n)->GetChild(2);
        EXPECT_TRUE(p.GetComponent<pkg::WaypointMover>()->finished()) << p.name();
        EXPECT_LT(glm::distance(p.transform().position(), seat->position()), 0.05f) << p.name();
    }
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(StopsTest, AtARealGoodsSiteTheButtonShowsAndLoadingServesTheSite) {
    StartTrip();
    // On the other side of the bus from the passenger stop, at the same distance of 2.5.
    Site site = MakeSite(world, bus.root->transform().position() + eng::Vec3(-2.5f, 0.0f, 0.0f),
                         "Pickup", 0);
    world.StepFrames(3);
    ASSERT_TRUE(gm->Pickup);
    EXPECT_TRUE(buttonPickup->activeSelf());
    gm->PickupBarang();
    world.StepFrames(3);
    EXPECT_FALSE(gm->Pickup);
    EXPECT_FALSE(buttonPickup->activeSelf());
    // Goods go to the pickup component's own point, not to the one that takes passengers.
    EXPECT_EQ(site.load->transform().parent(), &bus.pickup->pickupPoint->transform());
}

TEST_F(StopsTest, LoadingGoodsSwapsTheLoadAndLowersTheSignSilently) {
    StartTrip();
    eng::Transform& hold = bus.pickup->pickupPoint->transform();
    eng::GameObject* oldLoad = world.Create("MuatanLama");
    oldLoad->transform().SetParent(&hold, false);
    eng::GameObject* site = world.Create("Gudang");
    site->transform().SetPosition(eng::Vec3(50.0f, 0.0f, 0.0f));
    eng::GameObject* sign = world.Create("TandaGudang");
    sign->transform().SetParent(&site->transform(), false);
    eng::GameObject* goods = world.Create("Peti");
    goods->transform().SetParent(&site->transform(), false);
    // Turned by 45 degrees, so that the check for a reset rotation below can fail if loading
    // leaves it alone.
    goods->transform().SetLocalEulerAngles(eng::Vec3(0.0f, 45.0f, 0.0f));
    bus.pickup->Pickup = true;
    bus.pickup->Tanda = sign;
    bus.pickup->Barang = goods;
    world.StepFrames(1);
    // Earlier steps may have played clicks, so silence is checked as an unchanged count.
    int clicks = Plays("click");
    eng::Vec3 signAt = sign->transform().position();

    gm->PickupBarang();
    // Muatan holds the load that was in the hold before the press, not the new goods.
    EXPECT_EQ(gm->Muatan.get(), oldLoad);
    EXPECT_EQ(goods->transform().parent(), &hold);
    // Unlike the passenger group, which keeps its world position, goods snap to the origin of the
    // hold.
    EXPECT_EQ(goods->transform().localPosition(), eng::Vec3(0.0f));
    EXPECT_LT(eng::math::Angle(goods->transform().localRotation(), eng::Quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_LT(glm::distance(sign->transform().position(), signAt + eng::Vec3(0.0f, -10.0f, 0.0f)),
              1e-3f);
    EXPECT_EQ(Plays("click"), clicks) << "no sound";
    // The old load's removal is checked only after a frame, when it must be gone from the world.
    world.StepFrames(1);
    EXPECT_EQ(world.Find("MuatanLama"), nullptr) << "the old load is gone";
    EXPECT_EQ(hold.childCount(), 1);
    EXPECT_EQ(hold.GetChild(0), &goods->transform());

    // A second press at once must not throw away the goods just loaded.
    gm->PickupBarang();
    world.StepFrames(1);
    EXPECT_EQ(world.Find("Peti"), goods);
}

TEST_F(StopsTest, LoadingGoodsIntoAnEmptyHold) {
    StartTrip();
    eng::GameObject* goods = world.Create("Peti");
    bus.pickup->Barang = goods;
    // No frame passes after Barang is set and no sign is given, so the handler has to work from
    // the component's field alone.
    gm->PickupBarang();
    EXPECT_EQ(gm->Muatan.get(), nullptr);
    EXPECT_EQ(goods->transform().parent(), &bus.pickup->pickupPoint->transform());
}

}  // namespace
}  // namespace trayek::testing

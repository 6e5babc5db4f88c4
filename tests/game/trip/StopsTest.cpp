// Boarding the passengers of a stop and loading goods at a pick-up site.
#include "game/route/PenumpangManager.h"
#include "game/route/PickupManager.h"
#include "game/trip/GameManager.h"
#include "packages/waypoints/WaypointMover.h"
#include "tests/game/trip/TripFixture.h"

namespace trayek::testing {
namespace {

class StopsTest : public TripTest {
  protected:
    // A stop beside the bus: root, its sign (turned, so "down" is its own axis), and a group.
    struct Stop {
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
        s.sign->transform().SetLocalEulerAngles(eng::Vec3(0.0f, 0.0f, 30.0f));
        s.group = world.Create("Rombongan");
        s.group->transform().SetParent(&s.root->transform(), false);
        s.group->transform().SetLocalPosition(eng::Vec3(1.0f, 0.0f, 2.0f));
        for (int i = 0; i < passengers; ++i) {
            eng::GameObject* p = world.Create("Penumpang" + std::to_string(i));
            p->transform().SetParent(&s.group->transform(), false);
            p->AddComponent<eng::WaypointMover>()->SetEnabled(false);
            s.passengers.push_back(p);
        }
        // The bus stands at the stop: what its passenger-stop component reports.
        bus.stops->Penumpang = true;
        bus.stops->Parent = s.root;
        bus.stops->Tanda = s.sign;
        bus.stops->Barang = s.group;
        bus.stops->daftarPenumpang = s.passengers;
        world.StepFrames(1);
        return s;
    }
    static eng::Vec3 SignDown(const eng::GameObject* sign) {
        return sign->transform().up() * -10.0f;
    }
};

TEST_F(StopsTest, BoardingLowersTheSignWalksThePassengersOpensTheKerbDoorAndTakesTheGroup) {
    StartTrip();
    Stop s = MakeStop(3);
    eng::Vec3 signAt = s.sign->transform().position();
    eng::Vec3 groupAt = s.group->transform().position();
    gm->AngkutPenumpang();
    EXPECT_LT(glm::distance(s.sign->transform().position(), signAt + SignDown(s.sign)), 1e-3f)
        << "10 down along the sign's own up axis";
    for (eng::GameObject* p : s.passengers)
        EXPECT_TRUE(p->GetComponent<eng::WaypointMover>()->enabled());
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
    EXPECT_TRUE(gm->rotateKiri);
    EXPECT_LT(glm::distance(s.sign->transform().position(), signAt + 2.0f * SignDown(s.sign)),
              1e-3f);
    EXPECT_EQ(Plays("click"), 2);
}

TEST_F(StopsTest, RightHandTrafficOpensTheRightDoor) {
    StartTrip([](GameManager& g) { g.lajurTraffic = LajurTraffic::LajurKanan; });
    MakeStop(1);
    gm->AngkutPenumpang();
    EXPECT_TRUE(gm->rotateKanan);
    EXPECT_FALSE(gm->rotateKiri);
}

TEST_F(StopsTest, AStopWithoutPassengersStillLowersOpensAndTakesTheEmptyGroup) {
    StartTrip();
    Stop s = MakeStop(0);
    EXPECT_TRUE(gm->daftarPenumpang.empty());
    gm->AngkutPenumpang();
    EXPECT_TRUE(gm->rotateKiri);
    EXPECT_EQ(s.group->transform().parent(), &bus.stops->pickupPoint->transform());
}

TEST_F(StopsTest, AStopUnloadedMeanwhileIsNotTouched) {
    StartTrip();
    Stop s = MakeStop(2);
    bus.stops->Penumpang = false;
    world.engine().DestroyImmediate(s.root);  // its tile went
    world.StepFrames(1);
    gm->AngkutPenumpang();  // from the console, say: the door still opens, nothing else is reached
    EXPECT_TRUE(gm->rotateKiri);
    EXPECT_EQ(bus.stops->pickupPoint->transform().childCount(), 0);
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
    goods->transform().SetLocalEulerAngles(eng::Vec3(0.0f, 45.0f, 0.0f));
    bus.pickup->Pickup = true;
    bus.pickup->Tanda = sign;
    bus.pickup->Barang = goods;
    world.StepFrames(1);
    int clicks = Plays("click");
    eng::Vec3 signAt = sign->transform().position();

    gm->PickupBarang();
    EXPECT_EQ(gm->Muatan.get(), oldLoad);
    EXPECT_EQ(goods->transform().parent(), &hold);
    EXPECT_EQ(goods->transform().localPosition(), eng::Vec3(0.0f));
    EXPECT_LT(eng::math::Angle(goods->transform().localRotation(), eng::Quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_LT(glm::distance(sign->transform().position(), signAt + eng::Vec3(0.0f, -10.0f, 0.0f)),
              1e-3f);
    EXPECT_EQ(Plays("click"), clicks) << "no sound";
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
    gm->PickupBarang();
    EXPECT_EQ(gm->Muatan.get(), nullptr);
    EXPECT_EQ(goods->transform().parent(), &bus.pickup->pickupPoint->transform());
}

}  // namespace
}  // namespace trayek::testing

// The waypoint follower: walking a path, the moving flag, arrival and departure calls, turning,
// waiting, looping, starting when enabled, the seat-path choice and riding inside a moving bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointManager.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"

using namespace eng;
using namespace pkg;

namespace {

// Stands in for a passenger's or pedestrian's named actions.
class Recorder : public Component {
  public:
    std::vector<std::string> calls;
    void Arrived(int index) { calls.push_back("reach " + std::to_string(index)); }
    void Departed(int index) { calls.push_back("leave " + std::to_string(index)); }
    void Sit() { calls.push_back("Sit"); }
    void Hilang() {
        calls.push_back("Hilang");
        // Switches the figure off from inside the mover's own arrival call, so the mover has to
        // cope with its object going inactive in the middle of a step.
        gameObject().SetActive(false);
    }
    static void Register() {
        Reflect<Recorder>("WaypointTestRecorder")
            .Method("Arrived", &Recorder::Arrived)
            .Method("Departed", &Recorder::Departed)
            .Method("Sit", &Recorder::Sit)
            .Method("Hilang", &Recorder::Hilang);
    }
};

// Drives a parent along x, as the bus does while its passengers walk to their seats.
class Drive : public Component {
  public:
    float speed = 10.0f;
    void Update() override {
        // Moves in world space by speed times frame time, so at 10 m/s the bus covers 40 m in 4 s
        // whatever way it faces.
        transform().Translate(Vec3(speed * engine().time().deltaTime, 0, 0), Space::World);
    }

  private:
    Engine& engine() const { return gameObject().engine(); }
};

class WaypointMoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetTerminalEnabled(false);
        RegisterWaypointTypes();
        Recorder::Register();
        // With the walker starting at the origin, each of the three legs is 2 m long. At the speed
        // of 2 m/s set below, point 0 is reached after 1 s, point 1 after 2 s and point 2 after 3
        // s; the tests' timings rest on this.
        path = MakePath("Path", {Vec3(2, 0, 0), Vec3(2, 0, 2), Vec3(0, 0, 2)});
        walker = GameObject::Create("Penumpang");
        recorder = walker->AddComponent<Recorder>();
        mover = walker->AddComponent<WaypointMover>();
        mover->path = path;
        mover->speed = 2.0f;
        // Zero means turning at once, which keeps rotation out of the tests that only look at
        // position and calls.
        mover->turnSpeed = 0.0f;
        mover->reachMethod = "Arrived";
        mover->leaveMethod = "Departed";
    }
    void TearDown() override { Log::SetTerminalEnabled(true); }

    // A path laid out as a parent with one child per point.
    WaypointPath* MakePath(const std::string& name, std::vector<Vec3> points,
                           Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name);
        // Passing false keeps the local pose, so the points are laid out in the parent's space and
        // travel with it when the parent moves.
        if (parent) o->transform().SetParent(parent, false);
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* p = GameObject::Create(name + "_" + std::to_string(i));
            p->transform().SetParent(&o->transform(), false);
            p->transform().SetLocalPosition(points[i]);
        }
        // Added after the children exist, and without an explicit point list, so the path is made
        // of the children in the order they were created.
        return o->AddComponent<WaypointPath>();
    }
    Waypoint* ActionsOf(WaypointPath* p, int index) {
        // Adds a new component on each call, so a test should call this once per point and set all
        // of that point's actions on the returned pointer.
        return p->Point(index)->gameObject().AddComponent<Waypoint>();
    }
    Vec3 Where() const { return walker->transform().position(); }
    static void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    Engine engine;
    ScopedLogCapture log;
    WaypointPath* path = nullptr;
    GameObject* walker = nullptr;
    Recorder* recorder = nullptr;
    WaypointMover* mover = nullptr;
};

TEST_F(WaypointMoverTest,
       WalksAThreePointPathReportsMovingThenStoppedAndCallsTheNamedMethodsInOrder) {
    ActionsOf(path, 0)->onLeave = "Melambai";  // nobody answers to it: ignored
    ActionsOf(path, 2)->onReach = "Sit";
    std::vector<bool> moving;
    for (int frame = 0; frame < 240; ++frame) {  // 6 m at 2 m/s is 3 s; run for 4
        engine.RunFrames(1);
        moving.push_back(mover->isMoving());
        // Frame 59 is the sixtieth, so 1 s has passed and the walker has covered the 2 m to point
        // 0; the tolerance allows for about one frame's travel.
        if (frame == 59) ExpectNear(Where(), Vec3(2, 0, 0), 0.05f);
    }
    auto stopped = std::find(moving.begin(), moving.end(), false);
    // Frames 0 to 179 make up the 3 s of walking at 60 frames a second, so index 180 is the first
    // that reports standing still. One frame of slack absorbs rounding in the summed frame times.
    EXPECT_NEAR(stopped - moving.begin(), 180, 1);  // the frame after the 3 s walk
    EXPECT_TRUE(std::none_of(stopped, moving.end(), [](bool m) { return m; }));
    ExpectNear(Where(), Vec3(0, 0, 2));
    EXPECT_TRUE(mover->finished());
    // At the last point the waypoint's own onReach ("Sit") runs before the mover's general
    // reachMethod ("reach 2"). There is no "leave 2", because a follower that doesn't loop never
    // departs from its last point.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"reach 0", "leave 0", "reach 1", "leave 1",
                                                         "Sit", "reach 2"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(WaypointMoverTest, ArrivalTimeFollowsTheSpeedWhateverTheFrameRate) {
    // The third step starts at 2 m, right on point 0, and the fifth at 4 m, right on point 1, so
    // the walk has to carry on past a point without losing time there.
    for (int i = 0; i < 5; ++i) mover->Step(0.5f);  // 2.5 s: 5 m along, on the last leg
    ExpectNear(Where(), Vec3(1, 0, 2));
    EXPECT_TRUE(mover->isMoving());
    // Ten seconds would allow 20 m but only 1 m is left, so the follower must stop on the last
    // point instead of overshooting.
    mover->Step(10.0f);
    ExpectNear(Where(), Vec3(0, 0, 2));
    EXPECT_TRUE(mover->isMoving());  // it moved during this step
    mover->Step(0.1f);
    EXPECT_FALSE(mover->isMoving());
}

TEST_F(WaypointMoverTest, TurnsTowardTheDirectionOfTravelAtItsTurnSpeed) {
    mover->turnSpeed = 90.0f;  // starts facing +z, the first leg runs along +x
    // Half a second at 90 degrees a second turns 45 of the 90 degrees between +z and +x. The
    // second half second completes the turn just as the 2 m leg ends.
    mover->Step(0.5f);
    EXPECT_NEAR(walker->transform().eulerAngles().y, 45.0f, 0.01f);
    mover->Step(0.5f);
    EXPECT_NEAR(walker->transform().eulerAngles().y, 90.0f, 0.01f);
    mover->turnSpeed = 0.0f;  // at once
    mover->Step(0.5f);        // on the second leg, along +z
    EXPECT_NEAR(math::Angle(walker->transform().forward(), Vec3(0, 0, 1)), 0.0f, 0.05f);
}

TEST_F(WaypointMoverTest, ADisabledFollowerStandsStillAndStartsWhenEnabled) {
    // Disabled before the first frame, so nothing may have started: no movement and no calls. Once
    // enabled, 30 frames are 0.5 s, which is 1 m of the first leg.
    mover->SetEnabled(false);
    engine.RunFrames(60);
    ExpectNear(Where(), Vec3(0, 0, 0));
    EXPECT_FALSE(mover->isMoving());
    EXPECT_TRUE(recorder->calls.empty());
    mover->SetEnabled(true);
    engine.RunFrames(30);
    EXPECT_TRUE(mover->isMoving());
    ExpectNear(Where(), Vec3(1, 0, 0), 0.05f);
    mover->SetEnabled(false);  // switching off stops it where it is
    // Checked without running a frame, so the moving flag has to clear as part of disabling and
    // not at the next update.
    EXPECT_FALSE(mover->isMoving());
}

TEST_F(WaypointMoverTest, AWaitAtAPointHoldsTheFollowerWithoutMoving) {
    ActionsOf(path, 1)->waitSeconds = 1.0f;
    mover->Step(2.0f);  // 2 m to point 0 and 2 more: arrives at point 1
    mover->Step(0.5f);
    // Waiting counts as not moving, although the walk is unfinished; atWaypoint tells this pause
    // from a walk that has ended.
    EXPECT_FALSE(mover->isMoving());
    EXPECT_TRUE(mover->atWaypoint());
    EXPECT_EQ(recorder->calls.back(), "reach 1");
    // One step is split between waiting and walking: the remaining 0.25 s at 2 m/s gives 0.5 m,
    // from x = 2 to x = 1.5. The leave call comes when the wait ends, not on arrival.
    mover->Step(0.75f);  // 0.5 s more of waiting, then 0.25 s of walking
    EXPECT_TRUE(mover->isMoving());
    EXPECT_EQ(recorder->calls.back(), "leave 1");
    ExpectNear(Where(), Vec3(1.5f, 0, 2));
}

TEST_F(WaypointMoverTest, ALoopingFollowerGoesFromTheLastPointBackToTheFirst) {
    mover->loop = true;
    // Covers the full 6 m and ends on the last point; the next step spends its 2 m on the closing
    // leg and so stays short of point 0.
    mover->Step(3.0f);
    mover->Step(1.0f);  // the closing leg from (0,0,2) to (2,0,0) is 2.83 m long
    EXPECT_TRUE(mover->isMoving());
    EXPECT_FALSE(mover->finished());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"reach 0", "leave 0", "reach 1", "leave 1",
                                                         "reach 2", "leave 2"}));
    mover->Step(1.0f);
    EXPECT_EQ(recorder->calls.back(), "leave 0");
    // The step finished the last 0.83 m to point 0 and went about 1.17 m beyond it, so the index
    // already names the point being walked to, not the one just left.
    EXPECT_EQ(mover->currentIndex(), 1);
}

TEST_F(WaypointMoverTest, AHandlerThatSwitchesTheFigureOffEndsTheWalkThere) {
    ActionsOf(path, 1)->onReach = "Hilang";
    engine.RunSeconds(4.0f);
    EXPECT_FALSE(walker->activeSelf());
    ExpectNear(Where(), Vec3(2, 0, 2));
    // "reach 1" is missing because onReach runs first and the figure is inactive by the time the
    // general reach method would be called.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"reach 0", "leave 0", "Hilang"}));
}

TEST_F(WaypointMoverTest, AnExplicitPointListIsFollowedInsteadOfTheChildren) {
    // The right-hand side is evaluated before the assignment, so both Point calls still read the
    // children. From here on, indices count positions in the list: "reach 0" below is the arrival
    // at child 2.
    path->points = {path->Point(2), path->Point(0)};
    mover->Step(1.0f);
    ExpectNear(Where(), Vec3(0, 0, 2));
    mover->Step(10.0f);
    ExpectNear(Where(), Vec3(2, 0, 0));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"reach 0", "leave 0", "reach 1"}));
    // The length runs between the listed points only, from (0,0,2) to (2,0,0), and leaves out the
    // way from the walker's start.
    EXPECT_NEAR(path->Length(), std::sqrt(8.0f), 1e-4f);
}

TEST_F(WaypointMoverTest, AFollowerWithoutAPathReportsOneErrorAndStaysPut) {
    mover->path = nullptr;
    engine.RunFrames(10);
    // Ten frames but a single error: the missing path is reported once, not on each update.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Penumpang"));
    ExpectNear(Where(), Vec3(0, 0, 0));
}

TEST_F(WaypointMoverTest, APassengerTakesTheSeatPathOfItsNumberWhenItStarts) {
    struct Case {
        bool passenger;
        int seat;
        bool holder;
        bool seatPathWanted;
    };
    const Case cases[] = {
        {true, 3, true, true},    // the seat's own path
        {true, 10, true, false},  // seat 10 has no path set: the scene's path stays
        {true, 0, true, false},   // out of range
        {true, 11, true, false},  // out of range
        {false, 3, true, false},  // not a passenger
        {true, 3, false, false},  // no object tagged "Waypoint"
    };
    for (const Case& c : cases) {
        // A fresh engine for each case keeps the tagged holder of one case from being found in the
        // next. The objects created below are expected to belong to it, since only this engine is
        // run.
        Engine world;
        GameObject* bus = GameObject::Create("Bus");
        WaypointPath* seat3 = MakePath("Kursi3", {Vec3(0, 1, 5)}, &bus->transform());
        WaypointPath* scenePath = MakePath("Jalan", {Vec3(5, 0, 0)});
        GameObject* holder = GameObject::Create("Waypoints");
        holder->transform().SetParent(&bus->transform());
        // The manager component is added in any case, so the last row shows that the holder is
        // looked up by its tag and not by its component.
        if (c.holder) holder->SetTag("Waypoint");
        holder->AddComponent<WaypointManager>()->waypoint3 = seat3;
        GameObject* who = GameObject::Create("Penumpang");
        auto* follower = who->AddComponent<WaypointMover>();
        follower->path = scenePath;
        follower->passenger = c.passenger;
        follower->seat = c.seat;
        // The seat path is chosen when the follower starts, which takes one frame; the scene's
        // path assigned above is what remains if no seat path applies.
        world.RunFrames(1);
        EXPECT_EQ(follower->path, c.seatPathWanted ? seat3 : scenePath)
            << "passenger " << c.passenger << " seat " << c.seat << " holder " << c.holder;
    }
}

TEST_F(WaypointMoverTest, APassengerRidingInAMovingBusStillReachesItsSeat) {
    GameObject* bus = GameObject::Create("Bus");
    bus->AddComponent<Drive>();
    // The points are children of the bus and so move at 10 m/s while the walker manages 2 m/s. A
    // follower heading for remembered world positions would be left behind; the walk has to follow
    // the points as they move.
    WaypointPath* seatPath = MakePath("Kursi1", {Vec3(0, 1, 3), Vec3(-1, 1, 3)}, &bus->transform());
    walker->transform().SetParent(&bus->transform(), false);
    walker->transform().SetLocalPosition(Vec3(0, 0, 0));
    mover->SetPath(seatPath);
    engine.RunSeconds(4.0f);  // the bus covers 40 m meanwhile
    EXPECT_GT(bus->transform().position().x, 39.0f);
    // Compared in the bus's space. The way there is about 3.16 m plus 1 m, some 2.1 s of walking,
    // so 4 s is ample.
    ExpectNear(walker->transform().localPosition(), Vec3(-1, 1, 3), 0.01f);
    EXPECT_TRUE(mover->finished());
}

}  // namespace

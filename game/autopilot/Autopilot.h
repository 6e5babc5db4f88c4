// The autopilot: drives the player's bus along the GPS route through the same four input amounts
// and on-screen buttons a player uses. It keeps to its lane, holds back for red lights and slower
// traffic, stops at the passenger stops on its way and boards them with the door button, takes
// the map-change dialog and the ferry, and stands still once the finish dialog is open.
// Engaged from the command line (--autopilot) or the console; while a recorded trip plays back
// it gives the recorded commands instead of deciding itself.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/autopilot/DriverCommand.h"
#include "game/autopilot/LaneRoute.h"
#include "game/common/ObjectRef.h"

namespace pkg {
class VehiclePhysics;
}  // namespace pkg

namespace trayek {

class GameManager;
class PathnetGPS;
class TrafficManager;

class Autopilot : public eng::Component {
  public:
    enum class State {
        Waiting,
        Driving,
        TurningForward,  // a turn on the spot: the forward leg, full lock across the road
        TurningBack,     // and the reverse leg, full lock the other way
        BackingOff,      // pushing against something it cannot drive through: back off, steer out
        StoppingAtStop,
        Boarding,
        StoppingAtFerry,
        OnFerry,
        Finished
    };

    /// Every autopilot of the next driving scene starts engaged (the command line's --autopilot).
    static inline bool engageOnStart = false;

    // ---- set in the scene ----
    bool engaged = false;
    float cruiseSpeed = 20.0f;      // metres per second on a clear straight road
    float comfortDecel = 2.5f;      // planned braking, metres per second squared
    float lateralAccel = 2.0f;      // allowed in bends, metres per second squared
    float followGap = 8.0f;         // metres kept to a vehicle ahead, front to back
    float rayLength = 45.0f;        // how far ahead it looks for traffic and red lights
    float wheelbase = 6.0f;         // metres, for the steering geometry
    float boardingTimeout = 40.0f;  // seconds it waits for the passengers to sit
    float ferryTimeout = 600.0f;    // seconds it rides before it gives the ferry up
    float turnClearance = 1.0f;     // metres left before a kerb or rail when it turns on the spot
    float busHalfLength = 6.0f;     // metres from the bus's middle to its bumpers
    float stopKerbOffset = 3.4f;    // metres from a stop's sign to the middle of a halted bus

    // ---- readouts ----
    State state = State::Waiting;
    int tile = 0;               // the terrain tile under the bus
    float distanceToGo = 0.0f;  // metres along the GPS route to the destination
    int fare = 0;               // the trip's fare
    float targetSpeed = 0.0f;
    float speed = 0.0f;
    bool redAhead = false;      // a red light holds it back
    bool trafficAhead = false;  // a slower vehicle holds it back
    int stopsBoarded = 0;
    int mapChanges = 0;
    int ferries = 0;
    int turns = 0;  // turns on the spot (the route starting behind the bus)
    bool finished = false;

    void Engage();
    void Disengage();
    const char* StateName() const;

    void Start() override;
    void Update() override;

    static void Register();

  private:
    bool FindParts();
    void Drive(float dt);
    void Give(const DriverCommand& command);
    void GiveAmounts(float accel, float steer, float brake, float handbrake);
    void Press(eng::GameObject* button);
    float SteerToward(const eng::Vec3& target) const;
    float SpeedForObstacles();
    bool IsCrossingBlocker(const eng::GameObject& hit) const;
    float SpeedForStops(const std::vector<eng::Vec3>& route);
    void HoldStill();
    bool PassengersSeated() const;
    void CloseKerbDoor();
    void Arrive(float wanted, float steer);
    /// Direction of the route a little way ahead of the bus (horizontal, unit), or zero.
    eng::Vec3 RouteDirection() const;
    /// Free room before the bumper, metres, forward (`sign` 1) or backward (-1).
    float Room(float sign) const;
    /// Free room beside the bus, metres, to its right (`sign` 1) or left (-1).
    float SideRoom(float sign) const;
    /// Which way a turn on the spot first steers, forward: 1 right, -1 left.
    float TurnSide() const;
    void Turn(float dt);
    void BackOff();
    void SelectGear(bool reverse);

    GameManager* gm_ = nullptr;
    ObjectRef bus_;
    pkg::VehiclePhysics* vehicle_ = nullptr;
    PathnetGPS* gps_ = nullptr;
    std::vector<TrafficManager*> lanes_;
    std::vector<ObjectRef> crossingBlockers_;  // the railway crossings' blocking objects
    LaneRoute lane_;
    bool geared_ = false;
    bool reverseGear_ = false;
    int turnLegs_ = 0;
    float turnStartYaw_ = 0.0f;
    float turnSide_ = 1.0f;
    float stuckTime_ = 0.0f;  // seconds it has wanted to move and stood
    float backSteer_ = 0.0f;  // the steer it backs off with: against the way it was pushing
    std::vector<eng::Vec3> route_;
    bool haveStop_ = false;  // a stop ahead to pull in at: where the bus halts, facing which way
    eng::Vec3 stopHalt_{0.0f};
    eng::Vec3 stopHeading_{0.0f, 0.0f, 1.0f};
    float stateTime_ = 0.0f;
    float laneRefresh_ = 0.0f;
    std::set<int64_t> servedStops_;
    std::vector<ObjectRef> boarding_;
    bool mapDialogPressed_ = false;
};

}  // namespace trayek

// Each frame the autopilot reads the trip controller's state (stop, ferry, map change, finish),
// plans a speed for the road ahead and steers toward a point on its lane line; what it decides
// becomes GameInput amounts and button presses, given through Give so a recording hears them.
#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "game/autopilot/ObjectPath.h"
#include "game/common/SceneNames.h"
#include "game/common/SettingsKeys.h"
#include "game/common/Tags.h"
#include "game/gps/PathnetGPS.h"
#include "game/input/GameInput.h"
#include "game/input/Transmisi.h"
#include "game/route/KAManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/trip/GameManager.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek {
namespace {

constexpr float kStillSpeed = 0.3f;     // m/s counted as standing
constexpr float kStopApproach = 70.0f;  // metres ahead where a stop's sign slows it down
constexpr float kStopCrawl = 2.5f;      // m/s it rolls into a stop
constexpr float kFinishCrawl = 5.0f;    // m/s it rolls through the finish gate
constexpr float kLookAheadLength = 120.0f;
constexpr float kSideLook = 40.0f;       // metres it looks to either side before a turn on the spot
constexpr float kSideMargin = 3.0f;      // metres one side must be more open to be chosen
constexpr float kStuckSeconds = 4.0f;    // standing this long while it wants to go: stuck
constexpr float kBackOffSeconds = 3.0f;  // and then backing off this long at most

float StoppingSpeed(float distance, float decel) {
    return std::sqrt(2.0f * decel * std::max(0.0f, distance));
}

eng::GameObject* ChildNamed(eng::GameObject* root, const char* name) {
    if (!root) return nullptr;
    eng::Transform* t = root->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

const char* Autopilot::StateName() const {
    switch (state) {
        case State::Waiting:
            return "waiting";
        case State::Driving:
            return "driving";
        case State::TurningForward:
        case State::TurningBack:
            return "turning";
        case State::BackingOff:
            return "backing off";
        case State::StoppingAtStop:
            return "stopping at a stop";
        case State::Boarding:
            return "boarding";
        case State::StoppingAtFerry:
            return "stopping at the ferry";
        case State::OnFerry:
            return "on the ferry";
        case State::Finished:
            return "finished";
    }
    return "?";
}

void Autopilot::Engage() {
    engaged = true;
}

void Autopilot::Disengage() {
    engaged = false;
    GiveAmounts(0.0f, 0.0f, 0.0f, 0.0f);
}

void Autopilot::Start() {
    if (engageOnStart) engaged = true;
}

bool Autopilot::FindParts() {
    if (!gm_) {
        if (eng::GameObject* o = eng::GameObject::FindWithTag(tag::GameController))
            gm_ = o->GetComponent<GameManager>();
        if (!gm_) return false;
    }
    if (!bus_) {
        eng::GameObject* bus =
            gm_->player ? gm_->player : eng::GameObject::FindWithTag(tag::Player);
        if (!bus) return false;
        bus_ = bus;
        vehicle_ = bus->GetComponent<pkg::VehiclePhysics>();
    }
    if (!vehicle_) return false;
    if (!gps_) gps_ = gameObject().engine().FindObjectOfType<PathnetGPS>();
    return true;
}

void Autopilot::Give(const DriverCommand& c) {
    if (c.kind == DriverCommand::Kind::Amounts) {
        GameInput::accelAmount = c.amounts[0];
        GameInput::steerAmount = c.amounts[1];
        GameInput::brakeAmount = c.amounts[2];
        GameInput::handbrakeAmount = c.amounts[3];
    } else if (!PressButton(FindObjectPath(gameObject().engine(), c.path))) {
        eng::Log::Warning("Autopilot: the button \"" + c.path + "\" cannot be pressed");
    }
    if (DriverCommands::recorder) DriverCommands::recorder(eng::Time::frameCount(), c);
}

void Autopilot::GiveAmounts(float accel, float steer, float brake, float handbrake) {
    // Only changes are given: the amounts stay as they are until someone sets them.
    if (GameInput::accelAmount == accel && GameInput::steerAmount == steer &&
        GameInput::brakeAmount == brake && GameInput::handbrakeAmount == handbrake)
        return;
    DriverCommand c;
    c.amounts = {accel, steer, brake, handbrake};
    Give(c);
}

void Autopilot::Press(eng::GameObject* button) {
    if (!button) return;
    DriverCommand c;
    c.kind = DriverCommand::Kind::Press;
    c.path = ObjectPath(*button);
    Give(c);
}

void Autopilot::HoldStill() {
    GiveAmounts(0.0f, 0.0f, 1.0f, 0.0f);
}

void Autopilot::Update() {
    if (DriverCommands::playback) {
        for (const DriverCommand& c : DriverCommands::playback(eng::Time::frameCount())) Give(c);
        return;
    }
    if (!engaged || !FindParts()) return;
    const float dt = eng::Time::deltaTime();
    stateTime_ += dt;
    eng::GameObject* bus = bus_.get();
    if (!bus) return;
    speed = vehicle_->speed();
    const eng::Vec3 p = bus->transform().position();
    tile = static_cast<int>(std::ceil(static_cast<double>(p.x) / SceneNames::kTileSize));
    fare = gm_->TotalGaji;

    auto enter = [&](State s) {
        state = s;
        stateTime_ = 0.0f;
    };

    if (gm_->Finish) {
        if (state != State::Finished) eng::Log::Info("Autopilot: arrived at the destination");
        enter(State::Finished);
        finished = true;
        distanceToGo = 0.0f;
        return;  // the trip controller holds the inputs at zero from here
    }

    // A full-screen advert (the one the map change shows) is closed with its X once it offers
    // one, as a player does; until then the bus stands.
    if (eng::GameObject* close = FindObjectPath(gameObject().engine(), "AdOverlay/Tutup")) {
        HoldStill();
        if (close->activeInHierarchy()) Press(close);
        return;
    }

    if (state == State::Waiting) {
        // The steering buttons are the autopilot's wheel: the mode a player picks for them.
        if (eng::PlayerPrefs::GetString(SettingsKeys::Setir, "") != SettingsKeys::kSetirButtons) {
            eng::PlayerPrefs::SetString(SettingsKeys::Setir, SettingsKeys::kSetirButtons);
            gm_->PilihKemudi();
        }
        enter(State::Driving);
    }
    if (!geared_) {
        SelectGear(false);
        geared_ = true;
    }

    // The map-change dialog: continue, once per dialog; brake while the view is covered.
    if (gm_->PanelLoadingMap && gm_->PanelLoadingMap->activeInHierarchy()) {
        HoldStill();
        if (!mapDialogPressed_) {
            eng::GameObject* next = ChildNamed(gm_->PanelLoadingMap, "TombolNextMap");
            if (next) {
                Press(next);
                ++mapChanges;
                eng::Log::Info("Autopilot: on to " + gm_->nextScene);
            }
            mapDialogPressed_ = true;
        }
        return;
    }
    mapDialogPressed_ = false;

    switch (state) {
        case State::StoppingAtStop:
            if (!gm_->Penumpang) {  // rolled out of the stop before standing
                eng::Log::Warning("Autopilot: rolled past the passenger stop");
                enter(State::Driving);
                break;
            }
            HoldStill();
            if (std::abs(speed) < kStillSpeed && gm_->ButtonBukaPintu &&
                gm_->ButtonBukaPintu->activeInHierarchy()) {
                if (eng::GameObject* sign = gm_->Tanda.get())
                    servedStops_.insert(sign->GetInstanceID());
                boarding_ = gm_->daftarPenumpang;
                Press(gm_->ButtonBukaPintu);
                ++stopsBoarded;
                eng::Log::Info("Autopilot: boarding " + std::to_string(boarding_.size()) +
                               " passengers");
                enter(State::Boarding);
            }
            return;
        case State::Boarding:
            HoldStill();
            if (PassengersSeated() || stateTime_ > boardingTimeout) {
                if (stateTime_ > boardingTimeout)
                    eng::Log::Warning("Autopilot: the passengers took too long; driving on");
                CloseKerbDoor();
                enter(State::Driving);
            }
            return;
        case State::StoppingAtFerry:
            if (!gm_->KapalMaju) {
                enter(State::Driving);
                break;
            }
            HoldStill();
            if (std::abs(speed) < kStillSpeed && gm_->ButtonKapal &&
                gm_->ButtonKapal->activeInHierarchy()) {
                Press(gm_->ButtonKapal);
                ++ferries;
                eng::Log::Info("Autopilot: the ferry sails");
                enter(State::OnFerry);
            }
            return;
        case State::TurningForward:
        case State::TurningBack:
            Turn(dt);
            return;
        case State::BackingOff:
            BackOff();
            return;
        case State::OnFerry:
            // The ferry carries the bus as its child until it lands and lets it go.
            HoldStill();
            if ((!bus->transform().parent() && stateTime_ > 1.0f) || stateTime_ > ferryTimeout)
                enter(State::Driving);
            return;
        default:
            break;
    }

    if (gm_->Penumpang && gm_->Tanda && !servedStops_.count(gm_->Tanda->GetInstanceID())) {
        enter(State::StoppingAtStop);
        HoldStill();
        return;
    }
    if (gm_->KapalMaju) {
        enter(State::StoppingAtFerry);
        HoldStill();
        return;
    }
    Drive(dt);
}

bool Autopilot::PassengersSeated() const {
    for (const ObjectRef& r : boarding_) {
        eng::GameObject* o = r.get();
        if (!o || !o->activeInHierarchy()) continue;  // gone into the bus
        auto* mover = o->GetComponent<pkg::WaypointMover>();
        if (mover && !mover->finished()) return false;
    }
    return true;
}

void Autopilot::CloseKerbDoor() {
    const bool right = gm_->lajurTraffic == LajurTraffic::LajurKanan;
    if (!(right ? gm_->rotateKanan : gm_->rotateKiri)) return;
    // The door's own switch on the HUD, as the player closes it.
    eng::GameObject* button = nullptr;
    if (eng::GameObject* hud = gm_->PanelKontrol)
        if (eng::Transform* t = hud->transform().Find(right ? "PanelPintu/TombolPintuKanan"
                                                            : "PanelPintu/TombolPintuKiri"))
            button = &t->gameObject();
    if (button) Press(button);
}

float Autopilot::SteerToward(const eng::Vec3& target) const {
    const eng::Transform& t = bus_.get()->transform();
    const eng::Vec3 d = target - t.position();
    const float x = glm::dot(d, t.right()), z = glm::dot(d, t.forward());
    const float ld = std::max(1.0f, std::sqrt(x * x + z * z));
    const float alpha = std::atan2(x, z);
    const float wheel = glm::degrees(std::atan(2.0f * wheelbase * std::sin(alpha) / ld));
    // The lock the vehicle gives at this speed: full at rest, less at speed.
    const float s =
        std::clamp(std::abs(speed) / std::max(1.0f, vehicle_->steerLimitSpeed), 0.0f, 1.0f);
    const float lock =
        vehicle_->maxSteerAngle + (vehicle_->highSpeedSteerAngle - vehicle_->maxSteerAngle) * s;
    return std::clamp(wheel / std::max(1.0f, lock), -1.0f, 1.0f);
}

bool Autopilot::IsCrossingBlocker(const eng::GameObject& hit) const {
    for (const ObjectRef& r : crossingBlockers_) {
        const eng::GameObject* blocker = r.get();
        if (blocker && blocker->activeInHierarchy() &&
            hit.transform().IsChildOf(blocker->transform()))
            return true;
    }
    return false;
}

float Autopilot::SpeedForObstacles() {
    redAhead = trafficAhead = false;
    eng::GameObject* bus = bus_.get();
    const eng::Transform& t = bus->transform();
    const eng::Vec3 fwd = t.forward(), right = t.right();
    const eng::Rigidbody* own = bus->GetComponent<eng::Rigidbody>();
    float limit = cruiseSpeed;
    for (float side : {0.0f, -1.0f, 1.0f}) {
        const eng::Vec3 origin = t.position() + eng::Vec3(0.0f, 1.0f, 0.0f) + right * side;
        const auto hits =
            eng::Physics::RaycastAll(origin, fwd, rayLength, eng::Physics::kDefaultRaycastLayers,
                                     eng::QueryTriggerInteraction::Collide);
        for (const eng::RaycastHit& hit : hits) {
            if (!hit.collider) continue;
            if (own && hit.rigidbody() == own) continue;
            if (hit.collider->gameObject().transform().IsChildOf(t)) continue;
            const bool red = hit.CompareTag(tag::LampuMerah);
            if (red && hit.collider->gameObject().activeInHierarchy()) {
                redAhead = true;
                limit = std::min(limit, StoppingSpeed(hit.distance - 8.0f, comfortDecel));
                continue;
            }
            // A railway crossing's blocker stands in the road while the barriers are down.
            if (IsCrossingBlocker(hit.collider->gameObject())) {
                redAhead = true;
                limit = std::min(limit, StoppingSpeed(hit.distance - 8.0f, comfortDecel));
                continue;
            }
            if (hit.collider->isTrigger) continue;
            if (hit.CompareTag(tag::Car) || hit.CompareTag(tag::Trailer)) {
                const eng::Rigidbody* other = hit.rigidbody();
                const float otherSpeed = other ? glm::dot(other->velocity(), fwd) : 0.0f;
                const float room = hit.distance - followGap - 6.0f;
                const float v = std::max(0.0f, otherSpeed) + StoppingSpeed(room, comfortDecel);
                if (v < limit) {
                    limit = v;
                    trafficAhead = true;
                }
            }
        }
    }
    return limit;
}

float Autopilot::SpeedForStops(const std::vector<eng::Vec3>& route) {
    eng::GameObject* bus = bus_.get();
    const eng::Transform& t = bus->transform();
    float limit = cruiseSpeed;
    for (eng::GameObject* sign : eng::GameObject::FindGameObjectsWithTag(tag::Penumpang)) {
        if (!sign->activeInHierarchy() || servedStops_.count(sign->GetInstanceID())) continue;
        const eng::Vec3 d = sign->transform().position() - t.position();
        if (std::abs(d.y) > 4.0f) continue;  // a served sign is lowered out of reach
        const float along = glm::dot(d, t.forward()), side = glm::dot(d, t.right());
        // Only the stops on the kerb of its own side of the road.
        const float kerb = gm_->lajurTraffic == LajurTraffic::LajurKanan ? side : -side;
        if (along < -4.0f || along > kStopApproach || kerb < -2.0f || kerb > 9.0f) continue;
        const float v = kStopCrawl + StoppingSpeed(along - 2.0f, 0.8f * comfortDecel);
        if (v >= limit) continue;
        limit = v;
        // Where a bus halted at this stop stands: beside the sign, facing the way the stop does.
        const eng::Transform* stop = sign->transform().parent();
        const eng::Vec3 right = stop ? stop->right() : t.right();
        const float toBus = gm_->lajurTraffic == LajurTraffic::LajurKanan ? -1.0f : 1.0f;
        stopHalt_ = sign->transform().position() + right * (toBus * stopKerbOffset);
        stopHeading_ = stop ? stop->forward() : t.forward();
        haveStop_ = true;
    }
    // The finish gate is rolled through, not stopped at.
    const float toFinish = LaneRoute::Length(route);
    limit = std::min(limit, kFinishCrawl + StoppingSpeed(toFinish - 10.0f, comfortDecel));
    return limit;
}

void Autopilot::SelectGear(bool reverse) {
    auto* gear = gameObject().engine().FindObjectOfType<Transmisi>();
    if (gear) Press(reverse ? gear->persenelengR : gear->persenelengD);
    reverseGear_ = reverse;
}

eng::Vec3 Autopilot::RouteDirection() const {
    const eng::Vec3 p = bus_.get()->transform().position();
    // The route's way some metres on: the nearest node may lie just behind the bus.
    float run = 0.0f;
    for (size_t i = 0; i + 1 < route_.size(); ++i) {
        eng::Vec3 d = route_[i + 1] - route_[i];
        d.y = 0.0f;
        run += glm::length(d);
        if (run < 15.0f && i + 2 < route_.size()) continue;
        eng::Vec3 to = route_[i + 1] - p;
        to.y = 0.0f;
        const float n = glm::length(to);
        return n > 1e-3f ? to / n : eng::Vec3(0.0f);
    }
    return eng::Vec3(0.0f);
}

float Autopilot::SideRoom(float sign) const {
    eng::GameObject* bus = bus_.get();
    const eng::Transform& t = bus->transform();
    const eng::Rigidbody* own = bus->GetComponent<eng::Rigidbody>();
    const eng::Vec3 dir = t.right() * sign;
    float room = kSideLook;
    for (float height : {0.6f, 1.2f})
        for (float along : {-0.7f, 0.0f, 0.7f}) {
            const eng::Vec3 origin = t.position() + eng::Vec3(0.0f, height, 0.0f) +
                                     t.forward() * (along * busHalfLength);
            const auto hits = eng::Physics::RaycastAll(origin, dir, kSideLook,
                                                       eng::Physics::kDefaultRaycastLayers,
                                                       eng::QueryTriggerInteraction::Ignore);
            for (const eng::RaycastHit& hit : hits) {
                if (!hit.collider || (own && hit.rigidbody() == own)) continue;
                if (hit.collider->gameObject().transform().IsChildOf(t)) continue;
                room = std::min(room, hit.distance);
            }
        }
    return room;
}

float Autopilot::TurnSide() const {
    // Across the road: to the right where traffic keeps left, to the left where it keeps right;
    // that is where the road is at a kerb. Where one side is plainly more open (the bus stands on
    // a terminal's apron beside the road, or the far side is built up) the bus swings out there.
    const float across = gm_->lajurTraffic == LajurTraffic::LajurKanan ? -1.0f : 1.0f;
    const float right = SideRoom(1.0f), left = SideRoom(-1.0f);
    if (std::abs(right - left) < kSideMargin) return across;
    return right > left ? 1.0f : -1.0f;
}

float Autopilot::Room(float sign) const {
    eng::GameObject* bus = bus_.get();
    const eng::Transform& t = bus->transform();
    const eng::Rigidbody* own = bus->GetComponent<eng::Rigidbody>();
    float room = 1e9f;
    const eng::Vec3 dir = t.forward() * sign;
    for (float height : {0.6f, 1.2f})
        for (float side : {-1.1f, 0.0f, 1.1f}) {
            const eng::Vec3 origin =
                t.position() + eng::Vec3(0.0f, height, 0.0f) + t.right() * side;
            const auto hits = eng::Physics::RaycastAll(origin, dir, busHalfLength + 10.0f,
                                                       eng::Physics::kDefaultRaycastLayers,
                                                       eng::QueryTriggerInteraction::Ignore);
            for (const eng::RaycastHit& hit : hits) {
                if (!hit.collider || (own && hit.rigidbody() == own)) continue;
                if (hit.collider->gameObject().transform().IsChildOf(t)) continue;
                room = std::min(room, hit.distance - busHalfLength);
            }
        }
    return room;
}

void Autopilot::Turn(float dt) {
    (void)dt;
    eng::GameObject* bus = bus_.get();
    const eng::Vec3 fwd = bus->transform().forward();
    const eng::Vec3 want = RouteDirection();
    if (glm::dot(eng::Vec3(fwd.x, 0.0f, fwd.z), want) > 0.85f || turnLegs_ > 24) {
        if (reverseGear_) SelectGear(false);
        state = State::Driving;
        stateTime_ = 0.0f;
        return;
    }
    const bool forward = state == State::TurningForward;
    const float room = Room(forward ? 1.0f : -1.0f);
    const bool blocked = room < turnClearance;
    if ((blocked || stateTime_ > 15.0f) && stateTime_ > 0.5f) {
        // Stand, then the other leg.
        if (std::abs(speed) > kStillSpeed) {
            HoldStill();
            return;
        }
        SelectGear(forward);
        state = forward ? State::TurningBack : State::TurningForward;
        stateTime_ = 0.0f;
        ++turnLegs_;
        return;
    }
    const float crawl = 2.0f;
    const float v = forward ? speed : -speed;
    float accel = v < crawl ? 0.35f : 0.0f;
    const float brake = v > crawl + 1.0f ? 0.3f : 0.0f;
    if (!forward) accel = -accel;
    GiveAmounts(accel, forward ? turnSide_ : -turnSide_, brake, 0.0f);
}

void Autopilot::BackOff() {
    // A few metres back with the wheels turned the other way, then on again.
    const bool done = stateTime_ > kBackOffSeconds || Room(-1.0f) < turnClearance;
    if (done && stateTime_ > 0.5f) {
        if (std::abs(speed) > kStillSpeed) {
            HoldStill();
            return;
        }
        SelectGear(false);
        state = State::Driving;
        stateTime_ = 0.0f;
        stuckTime_ = 0.0f;
        return;
    }
    const float v = -speed;
    const float accel = v < 2.0f ? -0.35f : 0.0f;
    const float brake = v > 3.0f ? 0.3f : 0.0f;
    GiveAmounts(accel, backSteer_, brake, 0.0f);
}

void Autopilot::Drive(float dt) {
    eng::GameObject* bus = bus_.get();
    const eng::Transform& t = bus->transform();
    const eng::Vec3 p = t.position();
    const eng::Vec3* finish = nullptr;
    eng::Vec3 finishAt;
    if (gps_ && gps_->finishPoint) {
        finishAt = gps_->finishPoint->transform().position();
        finish = &finishAt;
    }
    route_ = LaneRoute::RouteLine(gps_, p, finish);
    const std::vector<eng::Vec3>& route = route_;
    distanceToGo = LaneRoute::Length(route);
    // The route starts behind the bus (a trip back along the road): stand, then turn on the spot.
    const eng::Vec3 want = RouteDirection();
    const eng::Vec3 fwd = t.forward();
    if (gps_ && gps_->waypoints && glm::dot(eng::Vec3(fwd.x, 0.0f, fwd.z), want) < -0.3f &&
        distanceToGo > 30.0f) {
        if (std::abs(speed) > kStillSpeed) {
            HoldStill();
            return;
        }
        eng::Log::Info("Autopilot: the route starts behind the bus; turning round");
        ++turns;
        turnLegs_ = 0;
        turnSide_ = TurnSide();
        state = State::TurningForward;
        stateTime_ = 0.0f;
        return;
    }
    laneRefresh_ -= dt;
    if (laneRefresh_ <= 0.0f) {
        lanes_ = gameObject().engine().FindObjectsOfType<TrafficManager>();
        crossingBlockers_.clear();
        for (KAManager* train : gameObject().engine().FindObjectsOfType<KAManager>(true))
            if (train->Sensor) crossingBlockers_.push_back(train->Sensor);
        laneRefresh_ = 2.0f;
    }
    lane_.Build(route, lanes_, p, t.forward(), gm_->lajurTraffic, kLookAheadLength);

    // Bends ahead: a speed that keeps the sideways pull comfortable.
    float wanted = cruiseSpeed;
    const float turn = lane_.TurnWithin(std::max(30.0f, 2.5f * std::abs(speed)));
    if (turn > 8.0f) {
        const float radius = 40.0f / glm::radians(turn);
        wanted = std::min(wanted, std::max(4.0f, std::sqrt(lateralAccel * radius)));
    }
    wanted = std::min(wanted, SpeedForObstacles());
    haveStop_ = false;
    wanted = std::min(wanted, SpeedForStops(route));
    if (route.size() < 2) wanted = 0.0f;  // no destination to drive to
    targetSpeed = wanted;

    const float lookAhead = std::clamp(5.0f + 0.7f * std::abs(speed), 7.0f, 25.0f);
    eng::Vec3 aim = lane_.PointAhead(lookAhead);
    if (haveStop_) {
        // Into the stop: toward the place beside its sign, and on along the stop's heading.
        const eng::Vec3 to = stopHalt_ - p;
        const float along = glm::dot(to, stopHeading_);
        aim = stopHalt_ + stopHeading_ * std::max(0.0f, lookAhead - std::max(0.0f, along));
    }
    const float steer = SteerToward(aim);
    // Wanting to go and standing: the bus pushes against something its look ahead does not
    // take for traffic (a wall, a kerb, a building's corner after a turn).
    if (wanted > 1.0f && std::abs(speed) < kStillSpeed)
        stuckTime_ += dt;
    else
        stuckTime_ = 0.0f;
    if (stuckTime_ > kStuckSeconds && Room(-1.0f) > turnClearance) {
        eng::Log::Info("Autopilot: stuck against something; backing off");
        backSteer_ = steer > 0.0f ? -1.0f : 1.0f;
        SelectGear(true);
        state = State::BackingOff;
        stateTime_ = 0.0f;
        stuckTime_ = 0.0f;
        return;
    }
    Arrive(wanted, steer);
}

void Autopilot::Arrive(float wanted, float steer) {
    float accel = 0.0f, brake = 0.0f;
    const float error = wanted - speed;
    if (speed < -0.5f) {
        brake = 1.0f;  // rolling backward: stand first
    } else if (wanted < 0.1f) {
        brake = 1.0f;
    } else if (error > 0.0f) {
        accel = std::clamp(0.2f + 0.3f * error, 0.0f, 1.0f);
    } else if (error < -0.7f) {
        brake = std::clamp(-0.2f * error, 0.1f, 1.0f);
    }
    // Coarse steps keep the recording short and change nothing the bus can feel.
    auto round = [](float v, float step) { return std::round(v / step) * step; };
    GiveAmounts(round(accel, 0.05f), round(steer, 0.01f), round(brake, 0.05f), 0.0f);
}

void Autopilot::Register() {
    eng::Reflect<Autopilot>("Autopilot")
        .Field("engaged", &Autopilot::engaged)
        .Field("cruiseSpeed", &Autopilot::cruiseSpeed)
        .Field("comfortDecel", &Autopilot::comfortDecel)
        .Field("lateralAccel", &Autopilot::lateralAccel)
        .Field("followGap", &Autopilot::followGap)
        .Field("rayLength", &Autopilot::rayLength)
        .Field("wheelbase", &Autopilot::wheelbase)
        .Field("boardingTimeout", &Autopilot::boardingTimeout)
        .Field("ferryTimeout", &Autopilot::ferryTimeout)
        .Field("tile", &Autopilot::tile)
        .Field("distanceToGo", &Autopilot::distanceToGo)
        .Field("fare", &Autopilot::fare)
        .Field("targetSpeed", &Autopilot::targetSpeed)
        .Field("speed", &Autopilot::speed)
        .Field("redAhead", &Autopilot::redAhead)
        .Field("trafficAhead", &Autopilot::trafficAhead)
        .Field("stopsBoarded", &Autopilot::stopsBoarded)
        .Field("mapChanges", &Autopilot::mapChanges)
        .Field("ferries", &Autopilot::ferries)
        .Field("turns", &Autopilot::turns)
        .Field("turnClearance", &Autopilot::turnClearance)
        .Field("busHalfLength", &Autopilot::busHalfLength)
        .Field("stopKerbOffset", &Autopilot::stopKerbOffset)
        .Field("finished", &Autopilot::finished)
        .Method("Engage", &Autopilot::Engage)
        .Method("Disengage", &Autopilot::Disengage);
}

}  // namespace trayek

// WaypointMover: the walk along the path, the arrival and departure calls, the seat-path choice.
#include "packages/waypoints/WaypointMover.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointManager.h"
#include "packages/waypoints/WaypointPath.h"

namespace pkg {

using namespace eng;

// Walks an object along a WaypointPath and sends messages at its points. Start may first swap the
// path for a seat's path, and Update then hands the frame time to Step, which alternates between
// two states held in atPoint_: walking to target_, or standing there until waitLeft_ runs out.
// Messages go out through Notify, whose handlers may change the path, restart the walk or disable
// the component in the middle of a step, so Step updates its state before each call and reads it
// again afterwards.
void WaypointMover::Register() {
    Reflect<WaypointMover>("WaypointMover")
        .Field("path", &WaypointMover::path)
        .Field("speed", &WaypointMover::speed)
        .Field("turnSpeed", &WaypointMover::turnSpeed)
        .Field("loop", &WaypointMover::loop)
        .Field("reachMethod", &WaypointMover::reachMethod)
        .Field("leaveMethod", &WaypointMover::leaveMethod)
        .Field("passenger", &WaypointMover::passenger)
        .Field("seat", &WaypointMover::seat)
        .Method("Restart", &WaypointMover::Restart);
}

void RegisterWaypointTypes() {
    // The flag is set before the registrations run, so a later call returns at once and no type is
    // registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    Waypoint::Register();
    WaypointPath::Register();
    WaypointManager::Register();
    WaypointMover::Register();
}

void WaypointMover::Start() {
    ChooseSeatPath();
}

void WaypointMover::ChooseSeatPath() {
    if (!passenger || seat < 1 || seat > WaypointManager::kSeats) return;
    GameObject* holder = gameObject().engine().FindWithTag("Waypoint");
    WaypointManager* seats = holder ? holder->GetComponent<WaypointManager>() : nullptr;
    // SetPath is called only when a seat path was found; with no holder, no manager or an unset
    // seat the authored `path` stays in use.
    if (WaypointPath* p = seats ? seats->SeatPath(seat) : nullptr) SetPath(p);
}

// Update does not run while disabled, so isMoving() would otherwise keep its last answer. The
// target and the remaining wait are kept, and the walk resumes from them.
void WaypointMover::OnDisable() {
    moving_ = false;
}

void WaypointMover::Update() {
    Step(gameObject().engine().time().deltaTime);
}

void WaypointMover::Restart() {
    target_ = 0;
    atPoint_ = false;
    waitLeft_ = 0.0f;
    finished_ = false;
}

void WaypointMover::SetPath(WaypointPath* newPath) {
    path = newPath;
    // Cleared so that a new path without points is logged once more.
    reportedNoPath_ = false;
    Restart();
}

bool WaypointMover::Notify(const std::string& pointMethod, const std::string& everyMethod,
                           int index) {
    if (!pointMethod.empty()) gameObject().SendMessage(pointMethod);
    // The point's own handler may have disabled the object, in which case the follower-wide
    // message is not sent.
    if (!isActiveAndEnabled()) return false;
    if (!everyMethod.empty()) gameObject().SendMessage(everyMethod, index);
    return isActiveAndEnabled();
}

void WaypointMover::TurnToward(const Vec3& direction, float dt) {
    // Figures and boats stay upright: only the heading follows the path.
    Vec3 flat(direction.x, 0.0f, direction.z);
    // A leg that runs straight up or down has no heading, so the present rotation is kept instead
    // of building one from a zero vector.
    if (glm::dot(flat, flat) < 1e-12f) return;
    Quat desired = math::LookRotation(flat);
    if (turnSpeed <= 0.0f)
        transform().SetRotation(desired);
    else
        transform().SetRotation(
            math::RotateTowards(transform().rotation(), desired, turnSpeed * dt));
}

void WaypointMover::Step(float dt) {
    moving_ = false;
    if (finished_) return;
    // One time budget is shared by walking and waiting, so a single step can finish a wait, leave,
    // and use the rest on the next leg. A negative dt counts as zero.
    float timeLeft = std::max(dt, 0.0f);
    Vec3 heading(0.0f);
    int arrivals = 0;
    for (;;) {
        // A handler may have switched paths, so look at the path afresh on every turn.
        int n = path ? path->count() : 0;
        if (n == 0) {
            if (!reportedNoPath_)
                Log::Error("WaypointMover on '" + gameObject().name() + "': no path to follow");
            reportedNoPath_ = true;
            break;
        }
        // The path may have become shorter since the last turn: target 5 on a path of 3 points
        // becomes 2.
        target_ = std::clamp(target_, 0, n - 1);
        if (atPoint_) {
            if (waitLeft_ > 0.0f) {
                // With 0.1 s of waiting left and 0.25 s in the step, the wait ends and 0.15 s
                // remains for walking; with 0.5 s left, 0.3 s is carried to the next step.
                float used = std::min(waitLeft_, timeLeft);
                waitLeft_ -= used;
                timeLeft -= used;
                if (waitLeft_ > 0.0f) break;
            }
            int next = target_ + 1;
            if (next >= n) {
                if (!loop) {
                    // Reached only after the last point's wait has run out. No departure messages
                    // are sent, and atPoint_ stays true at that point.
                    finished_ = true;
                    break;
                }
                next = 0;
            }
            int left = target_;
            Waypoint* actions = path->ActionsAt(left);
            // Copied, because a handler may change the path or its points while the message is
            // being sent.
            std::string pointMethod = actions ? actions->onLeave : std::string();
            // The departure is recorded before Notify, so a handler that calls Restart or SetPath
            // has the last word on the target.
            atPoint_ = false;
            target_ = next;
            if (!Notify(pointMethod, leaveMethod, left)) break;
            continue;
        }
        // Each point is arrived at once per step at most, so a loop of points lying on top of
        // one another cannot spin.
        if (arrivals >= n || speed <= 0.0f) break;
        Vec3 here = transform().position();
        Transform* point = path->Point(target_);
        Vec3 there = point ? point->position() : here;  // an unset point is arrived at in place
        Vec3 toPoint = there - here;
        float distance = glm::length(toPoint);
        float reach = speed * timeLeft;
        if (reach < distance) {
            // With no time left there is no movement, and moving_ keeps what earlier legs of this
            // step set.
            if (reach <= 0.0f) break;
            // At speed 1.5 with 0.2 s left the reach is 0.3; on a leg of 1.2 the object moves a
            // quarter of the way.
            transform().SetPosition(here + toPoint * (reach / distance));
            heading = toPoint;
            moving_ = true;
            break;
        }
        transform().SetPosition(there);
        if (distance > 0.0f) {
            heading = toPoint;
            moving_ = true;
        }
        // Only the time this leg took is spent: 0.15 m at speed 1.5 costs 0.1 s. The speed is
        // known to be above zero here.
        timeLeft -= distance / speed;
        ++arrivals;
        atPoint_ = true;
        Waypoint* actions = path->ActionsAt(target_);
        // Set before Notify so that a Restart in the arrival handler can clear it; a negative
        // waitSeconds counts as no wait.
        waitLeft_ = actions ? std::max(actions->waitSeconds, 0.0f) : 0.0f;
        std::string pointMethod = actions ? actions->onReach : std::string();
        if (!Notify(pointMethod, reachMethod, target_)) break;
    }
    // Turns once per step, toward the last leg walked and with the full dt, even if part of that
    // time went into waiting.
    if (moving_) TurnToward(heading, dt);
}

}  // namespace pkg

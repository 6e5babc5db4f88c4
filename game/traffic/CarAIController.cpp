// The traffic driver. Per frame: front point, obstacle rays, motor input and the removal checks;
// per physics step: lane following, speed, steering, overturn check and the bend slowdown.
#include "game/traffic/CarAIController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/common/Tags.h"
#include "game/pooling/RecyclerExtensions.h"
#include "game/traffic/MovePath.h"
#include "game/traffic/TrafficManager.h"
#include "packages/carmotor/CarMotor.h"

namespace trayek {
namespace {

// Drives one traffic car along its lane and gives it back to the pool when it is of no more use.
// Update senses and FixedUpdate acts: the rays set tempStop, GetPath moves finishPos along the
// lane and may set moveBrake, and Drive turns these into speed and steering. curMoveSpeed links
// the two, since Drive eases it and Update derives the motor input from it. Update, GetPath and
// Drive can each recycle the car, so the steps after that first look at whether it is still
// active.
constexpr float kRayLength = 15.0f;
constexpr float kCloseGap = 5.0f;  // within it a vehicle ahead always stops the car
constexpr float kRemoveDistance = 450.0f;
constexpr float kWrongWayAngle = 60.0f;
constexpr float kWrongWayTime = 10.0f;
constexpr float kStandstillSpeed = 1.0f;
constexpr float kStandstillTime = 5.0f;
constexpr float kOverturnTime = 1.0f;
constexpr float kBendCheckDistance = 10.0f;
constexpr float kMaxSteer = 20.0f;
constexpr float kBendSpeedShare = 0.6f;

// The newest enabled lane record: one handed back this frame may still be waiting for removal.
MovePath* CurrentMovePath(const eng::GameObject& go) {
    MovePath* found = nullptr;
    for (MovePath* m : go.GetComponents<MovePath>())
        if (m->enabled()) found = m;
    return found;
}

}  // namespace

// Signed angle in degrees from v1 to v2 around n. The lengths of v1 and v2 cancel out, but n must
// have unit length because it scales only the sine part. With v1 = (0, 0, 1), v2 = (1, 0, 0) and n
// = (0, 1, 0) it is atan2(1, 0), or 90.
float CarAIController::AngleSigned(const eng::Vec3& v1, const eng::Vec3& v2, const eng::Vec3& n) {
    return std::atan2(glm::dot(n, glm::cross(v1, v2)), glm::dot(v1, v2)) * 57.29578f;
}

// Switched off before it goes at the end of the frame, so that a copy handed out again meanwhile
// does not wake it.
void CarAIController::OnRecycle() {
    SetEnabled(false);
    eng::Destroy(this);
}

void CarAIController::Awake() {
    carMove = GetComponent<pkg::CarMotor>();
    if (!carMove) carMove = gameObject().AddComponent<pkg::CarMotor>();
    rigbody = GetComponent<eng::Rigidbody>();
    movePath = CurrentMovePath(gameObject());
}

void CarAIController::Start() {
    player = eng::GameObject::FindWithTag(tag::Player);
    startSpeed = moveSpeed;
    bc = GetComponent<eng::BoxCollider>();
}

// True only when the car has really gone inactive. On false the callers in Update and Drive carry
// on, as the object is still in play.
bool CarAIController::ReturnToPool() {
    Recycle(&gameObject());
    return !gameObject().activeSelf();
}

// ------------------------------------------------------------------ per frame

void CarAIController::Update() {
    const float dt = eng::Time::deltaTime();
    const eng::Vec3 p = transform().position();
    const eng::Vec3 f = transform().forward();
    const float len = bc ? bc->size.z : 0.0f;
    // Ray start: half the box length ahead and 1 above the car's position, so a box 4 long puts it
    // 2 ahead on level ground.
    fwdVector = eng::Vec3(p.x + f.x * len * 0.5f, p.y + 1.0f, p.z + f.z * len * 0.5f);
    LRVector = fwdVector;

    CastObstacleRays();

    // Motor input is full from a curMoveSpeed of 1 upwards; beyond that, the speed itself is held
    // by the velocity cap in Drive.
    if (carMove) carMove->Move(0.0f, std::clamp(curMoveSpeed, 0.0f, 1.0f), 0.0f, 0.0f);

    if (eng::GameObject* bus = player.get())
        if (eng::math::Distance(p, bus->transform().position()) > kRemoveDistance && ReturnToPool())
            return;

    if (movePath) {
        const eng::Vec3 t(movePath->finishPos.x - p.x, 0.0f, movePath->finishPos.z - p.z);
        angleBetweenPoint = eng::math::Angle(t, f);
        // The time on a wrong heading has to be unbroken: one frame at 60 degrees or less starts
        // the count again.
        if (angleBetweenPoint > kWrongWayAngle) {
            waktu += dt;
            if (waktu > kWrongWayTime && ReturnToPool()) return;
        } else {
            waktu = 0.0f;
        }
    }

    const float speed = rigbody ? glm::length(rigbody->velocity()) : 0.0f;
    // A car held by a red light or a vehicle ahead has tempStop set and is not counted as stuck,
    // so the rays have to be cast before this check.
    if (speed < kStandstillSpeed && !tempStop) {
        waktuStop += dt;
        if (waktuStop > kStandstillTime && ReturnToPool()) return;
    } else {
        waktuStop = 0.0f;
    }
}

// The middle ray goes first, then one to each side. The first hit that is not skipped decides
// tempStop and ends the search, whichever ray found it; with no such hit the road counts as free.
void CarAIController::CastObstacleRays() {
    const eng::Vec3 dir = eng::math::NormalizedOrZero(transform().forward());
    const eng::Vec3 right = transform().right();
    const eng::Vec3 origins[3] = {fwdVector, LRVector - right, LRVector + right};
    for (const eng::Vec3& origin : origins) {
        // Red-light blockers may be triggers (the bus drives through them); other triggers and
        // the car's own colliders are not in the way.
        const auto hits =
            eng::Physics::RaycastAll(origin, dir, kRayLength, eng::Physics::kDefaultRaycastLayers,
                                     eng::QueryTriggerInteraction::Collide);
        for (const eng::RaycastHit& hit : hits) {
            if (!hit.collider) continue;
            if (rigbody && hit.rigidbody() == rigbody) continue;
            const bool red = hit.CompareTag(tag::LampuMerah);
            if (hit.collider->isTrigger && !red) continue;
            if (red) {
                tempStop = true;
            } else if (hit.CompareTag(tag::Player) || hit.CompareTag(tag::Trailer) ||
                       hit.CompareTag(tag::Car)) {
                const float d = eng::math::Distance(fwdVector, hit.point);
                if (d < kCloseGap) {
                    tempStop = true;
                } else if (d > kCloseGap) {
                    // A vehicle without a body of its own counts as standing.
                    const eng::Rigidbody* other = hit.rigidbody();
                    const float otherSpeed = other ? glm::length(other->velocity()) : 0.0f;
                    const float ownSpeed = rigbody ? glm::length(rigbody->velocity()) : 0.0f;
                    // Stops only when closing in: at 8 units, a vehicle doing 3 stops a car doing
                    // 5, and one doing 6 does not. Nothing is slower than a car at standstill, so
                    // it moves up until the gap is under 5.
                    tempStop = otherSpeed < ownSpeed;
                }
            } else {
                tempStop = false;
            }
            return;
        }
    }
    tempStop = false;
}

// ------------------------------------------------------------------ per physics step

void CarAIController::FixedUpdate() {
    GetPath();
    if (!gameObject().activeInHierarchy()) return;
    Drive();
    if (!gameObject().activeInHierarchy()) return;
    // Taken from startSpeed, not from moveSpeed, so repeating it each step does not shrink the
    // speed further: 10 gives 6 every time.
    if (moveBrake) moveSpeed = startSpeed * kBendSpeedShare;
}

void CarAIController::GetPath() {
    if (!movePath) return;
    MovePath& mp = *movePath;
    const eng::Vec3 p = transform().position();
    // Height is left out, so a lane point above or below the car still counts as reached.
    const float d = glm::length(eng::math::Flat(p) - eng::math::Flat(mp.finishPos));
    if (d < kBendCheckDistance && mp.nextFinishPos != eng::Vec3(0.0f)) {
        angleBetweenPoint = eng::math::Angle(mp.nextFinishPos - p, transform().forward());
        if (angleBetweenPoint > maxAngleToMoveBreak) moveBrake = true;
    }
    if (!(d <= walkPointThreshold)) return;
    const TrafficManager* lane = mp.trafficManager.get();
    if (!lane) {
        // The path was unloaded with its tile: the car has no next point to drive to.
        ReturnToPool();
        return;
    }
    if (mp.forward) {
        // With targetPointsTotal 5, reaching point 3 sets targetPoint to 4 with point 5 as the
        // next. Reaching point 4 sets 5 and leaves nextFinishPos alone, so point 6 is never asked
        // for. Reaching point 5 sends a looping car to the start point and recycles any other.
        if (mp.targetPoint == mp.targetPointsTotal) {
            if (!mp.loop) {
                ReturnToPool();
                return;
            }
            mp.finishPos = lane->getStartPoint(mp.w);
            mp.targetPoint = 0;
        } else {
            mp.targetPoint += 1;
            mp.finishPos = lane->getNextPoint(mp.w, mp.targetPoint);
            if (mp.targetPoint != mp.targetPointsTotal)
                mp.nextFinishPos = lane->getNextPoint(mp.w, mp.targetPoint + 1);
        }
    } else if (mp.targetPoint >= 1) {
        mp.targetPoint -= 1;
        mp.finishPos = lane->getNextPoint(mp.w, mp.targetPoint);
        if (mp.targetPoint >= 1) mp.nextFinishPos = lane->getNextPoint(mp.w, mp.targetPoint - 1);
    } else if (mp.loop) {
        mp.finishPos = lane->getNextPoint(mp.w, mp.targetPointsTotal);
        mp.targetPoint = mp.targetPointsTotal;
    } else {
        ReturnToPool();
    }
}

void CarAIController::Drive() {
    const float dt = eng::Time::deltaTime();
    if (tempStop) {
        // Closes a share of the gap each step: at a dt of 0.02 braking takes 4 percent, so 10
        // drops to 9.6, while speeding up takes 2 percent. The cap of 1 keeps a long step from
        // overshooting.
        curMoveSpeed += (0.0f - curMoveSpeed) * std::min(2.0f * dt, 1.0f);
        // The easing alone only creeps towards zero, so the last bit is cut off.
        if (curMoveSpeed < 0.2f) curMoveSpeed = 0.0f;
    } else {
        curMoveSpeed += (moveSpeed - curMoveSpeed) * std::min(dt, 1.0f);
    }

    const int grounded = carMove ? carMove->wheels().GroundedCount() : 0;
    // Fewer than three wheels on the ground has to last for more than a second without a break, so
    // a short bump does not remove the car.
    if (grounded >= 3) {
        upTurnTimer = 0.0f;
    } else {
        upTurnTimer += dt;
        if (upTurnTimer > kOverturnTime && ReturnToPool()) return;
    }

    if (carMove && movePath) {
        const eng::WheelSet& wheels = carMove->wheels();
        const float steer =
            std::clamp(AngleSigned(transform().forward(),
                                   movePath->finishPos - transform().position(), transform().up()),
                       -kMaxSteer, kMaxSteer);
        // Front wheels: ahead of the car's middle in their own local position.
        for (const eng::WheelSlot& slot : wheels.slots)
            if (slot.collider && slot.collider->transform().localPosition().z > 0.0f)
                slot.collider->steerAngle = steer;
    }

    if (rigbody) {
        const eng::Vec3 v = rigbody->velocity();
        const float speed = glm::length(v);
        // Only ever slows the body and keeps its direction. With curMoveSpeed at zero or above,
        // speed is above zero whenever the division runs.
        if (speed > curMoveSpeed) rigbody->SetVelocity(v / speed * curMoveSpeed);
    }
}

void CarAIController::Register() {
    eng::Reflect<CarAIController>("CarAIController")
        .Field("moveSpeed", &CarAIController::moveSpeed)
        .Field("maxAngleToMoveBreak", &CarAIController::maxAngleToMoveBreak)
        .Field("walkPointThreshold", &CarAIController::walkPointThreshold)
        .Field("startSpeed", &CarAIController::startSpeed)
        .Field("curMoveSpeed", &CarAIController::curMoveSpeed)
        .Field("angleBetweenPoint", &CarAIController::angleBetweenPoint)
        .Field("upTurnTimer", &CarAIController::upTurnTimer)
        .Field("moveBrake", &CarAIController::moveBrake)
        .Field("tempStop", &CarAIController::tempStop)
        .Field("waktuStop", &CarAIController::waktuStop)
        .Field("waktu", &CarAIController::waktu)
        .Field("fwdVector", &CarAIController::fwdVector)
        .Field("LRVector", &CarAIController::LRVector);
}

}  // namespace trayek

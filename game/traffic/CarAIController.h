// The traffic driver: follows its car's lane point by point, steers the front wheels towards the
// target, holds a target speed, stops for red lights and slower vehicles ahead, slows for sharp
// bends, and hands the car back to its pool when it is no longer needed.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/common/ObjectRef.h"
#include "game/pooling/IPooled.h"

namespace eng {
class BoxCollider;
class Rigidbody;
}  // namespace eng
namespace pkg {
class CarMotor;
}  // namespace pkg

namespace trayek {

class MovePath;

class CarAIController : public eng::Component, public IPooled {
  public:
    eng::Rigidbody* rigbody = nullptr;
    eng::BoxCollider* bc = nullptr;  // its size along z is the car's length
    MovePath* movePath = nullptr;
    pkg::CarMotor* carMove = nullptr;
    eng::Vec3 fwdVector{0.0f};  // front point, raised by 1
    eng::Vec3 LRVector{0.0f};   // origin of the side rays
    float startSpeed = 0.0f;
    float curMoveSpeed = 0.0f;  // the current speed limit, easing towards moveSpeed or 0
    float angleBetweenPoint = 0.0f;
    float upTurnTimer = 0.0f;  // time with fewer than 3 wheels on the ground
    bool moveBrake = false;    // bend slowdown; stays set
    bool tempStop = false;     // something ahead: stop
    ObjectRef player;
    float waktuStop = 0.0f;  // time standing without a reason to
    float waktu = 0.0f;      // time with a heading error above 60 degrees
    float moveSpeed = 0.0f;  // target speed, set by the spawner
    float maxAngleToMoveBreak = 10.0f;
    float walkPointThreshold = 10.0f;

    // ---- properties ----
    float MOVE_SPEED() const { return moveSpeed; }
    void MOVE_SPEED(float value) { moveSpeed = value; }
    float MaxAngle() const { return maxAngleToMoveBreak; }
    void MaxAngle(float value) { maxAngleToMoveBreak = value; }
    float START_SPEED() const { return startSpeed; }  // read-only
    bool TEMP_STOP() const { return tempStop; }       // read-only

    /// atan2(n . (v1 x v2), v1 . v2) in degrees: positive for v2 to the right of v1 about n up.
    static float AngleSigned(const eng::Vec3& v1, const eng::Vec3& v2, const eng::Vec3& n);

    /// Lane following: advances the target when it is reached (each physics step).
    void GetPath();
    /// Speed limit, overturn check, steering and velocity cap (each physics step).
    void Drive();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// Belongs to one trip on the road: handed back, the car loses it (the next hand-out
    /// attaches a fresh one).
    void OnRecycle() override;

    static void Register();

  private:
    void CastObstacleRays();
    /// Hands the car back; true when the pool took it (the car is off now).
    bool ReturnToPool();
};

}  // namespace trayek

// The bus's vehicle physics: inputs to wheel torques and steer angles each physics step.
#include "packages/vehicle/VehiclePhysics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace pkg {

using namespace eng;

namespace {

// Turns the stored driver inputs into motor torque, brake torque and steer angle on the wheel
// colliders, and adds anti-roll and resistance forces to the Rigidbody. The setters only limit and
// store values; FixedUpdate consumes them, first refreshing speed_, which the direction choice,
// hold brake, steering lock and rolling resistance all read. Start prepares the body, the measured
// geometry and the springs, in that order because each stage reads the one before. Slot numbers
// carry meaning throughout: 0 and 1 are the front axle, 2 and up are rear, and even slots are
// left. Slots without a collider are skipped.
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;

// The object names the authoring step binds, slot by slot: wheel collider, then tyre model.
constexpr const char* kWheelNames[6][2] = {
    {"WheelFL_Colliders", "WheelFL"},   {"WheelFR_Colliders", "WheelFR"},
    {"WheelRL_Colliders", "WheelRL"},   {"WheelRR_Colliders", "WheelRR"},
    {"WheelRL2_Colliders", "WheelRL2"}, {"WheelRR2_Colliders", "WheelRR2"},
};

}  // namespace

// Call this through RegisterVehicleTypes, whose guard keeps the two struct tables from being
// appended twice. The quoted names are separate from the C++ members, so renaming a member does
// not rename its entry; "steerAngle", for one, reads currentSteerAngle.
void VehiclePhysics::Register() {
    ReflectStruct<VehicleWheel>()
        .Field("collider", &VehicleWheel::collider)
        .Field("model", &VehicleWheel::model);
    ReflectStruct<Powertrain>()
        .Field("torqueCurve", &Powertrain::torqueCurve)
        .Field("idleRpm", &Powertrain::idleRpm)
        .Field("maxRpm", &Powertrain::maxRpm)
        .Field("governorBand", &Powertrain::governorBand)
        .Field("revResponse", &Powertrain::revResponse)
        .Field("engineBrakeTorque", &Powertrain::engineBrakeTorque)
        .Field("stallRpm", &Powertrain::stallRpm)
        .Field("converterMultiplication", &Powertrain::converterMultiplication)
        .Field("couplingRatio", &Powertrain::couplingRatio)
        .Field("gearRatios", &Powertrain::gearRatios)
        .Field("reverseRatio", &Powertrain::reverseRatio)
        .Field("finalDrive", &Powertrain::finalDrive)
        .Field("efficiency", &Powertrain::efficiency)
        .Field("upshiftRpmLight", &Powertrain::upshiftRpmLight)
        .Field("upshiftRpm", &Powertrain::upshiftRpm)
        .Field("downshiftRpm", &Powertrain::downshiftRpm)
        .Field("shiftTime", &Powertrain::shiftTime);
    // Tunable members go in as fields, while computed values such as speed and gear are bound
    // through their const getters as readouts.
    Reflect<VehiclePhysics>("VehiclePhysics")
        .Field("wheels", &VehiclePhysics::wheels)
        .Field("driveSecondRearAxle", &VehiclePhysics::driveSecondRearAxle)
        .Field("mass", &VehiclePhysics::mass)
        .Field("centerOfMass", &VehiclePhysics::centerOfMass)
        .Field("overrideCenterOfMass", &VehiclePhysics::overrideCenterOfMass)
        .Field("dragArea", &VehiclePhysics::dragArea)
        .Field("rollingResistance", &VehiclePhysics::rollingResistance)
        .Field("antiRoll", &VehiclePhysics::antiRoll)
        .Field("suspensionFrequency", &VehiclePhysics::suspensionFrequency)
        .Field("suspensionDamping", &VehiclePhysics::suspensionDamping)
        .Field("maxSteerAngle", &VehiclePhysics::maxSteerAngle)
        .Field("highSpeedSteerAngle", &VehiclePhysics::highSpeedSteerAngle)
        .Field("steerLimitSpeed", &VehiclePhysics::steerLimitSpeed)
        .Field("steerSpeed", &VehiclePhysics::steerSpeed)
        .Field("ackermann", &VehiclePhysics::ackermann)
        .Field("maxBrakeTorque", &VehiclePhysics::maxBrakeTorque)
        .Field("frontBrakeShare", &VehiclePhysics::frontBrakeShare)
        .Field("handbrakeTorque", &VehiclePhysics::handbrakeTorque)
        .Field("holdSpeed", &VehiclePhysics::holdSpeed)
        .Field("holdBrakeTorque", &VehiclePhysics::holdBrakeTorque)
        .Field("directionChangeSpeed", &VehiclePhysics::directionChangeSpeed)
        .Field("maxReverseSpeed", &VehiclePhysics::maxReverseSpeed)
        .Field("powertrain", &VehiclePhysics::powertrain)
        .Readout("speed", &VehiclePhysics::speed)
        .Readout("speedKmh", &VehiclePhysics::speedKmh)
        .Readout("engineRpm", &VehiclePhysics::engineRpm)
        .Readout("gear", &VehiclePhysics::gear)
        .Readout("steerAngle", &VehiclePhysics::currentSteerAngle)
        .Readout("groundedWheels", &VehiclePhysics::groundedWheels)
        .Method("Generate", &VehiclePhysics::Generate)
        .Method("SetSteerInput", &VehiclePhysics::SetSteerInput)
        .Method("SetThrottleInput", &VehiclePhysics::SetThrottleInput)
        .Method("SetBrakeInput", &VehiclePhysics::SetBrakeInput)
        .Method("SetHandbrakeInput", &VehiclePhysics::SetHandbrakeInput);
}

// ---- inputs ----

void VehiclePhysics::SetSteerInput(float v) {
    // The finite test has to come first: every comparison with NaN is false, so std::clamp would
    // hand it on, and it would then stick in steerAngle_, which builds on its own previous value.
    // An infinite input also becomes 0, not full lock.
    steer_ = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
void VehiclePhysics::SetThrottleInput(float v) {
    // The sign survives the clamp because FixedUpdate uses it to choose between forward and
    // reverse.
    throttle_ = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
void VehiclePhysics::SetBrakeInput(float v) {
    brake_ = std::isfinite(v) ? math::Clamp01(v) : 0.0f;
}

// Besides storing the value, keeps the largest one written in this frame and in the frame before,
// for AppliedHandbrakeNow. Writes of 1 and then 0 in frame 10 leave a maximum of 1 for that frame.
void VehiclePhysics::SetHandbrakeInput(float v) {
    handbrake_ = std::isfinite(v) ? math::Clamp01(v) : 0.0f;
    const int64_t frame = Time::frameCount();
    if (frame != hbFrame_) {
        // The first write of a new frame moves the old maximum back one place, but only if the
        // frames are adjacent. After writes in frame 10, a write in frame 11 keeps that maximum;
        // one in frame 13 finds it stale and stores 0.
        hbPreviousFrameMax_ = frame == hbFrame_ + 1 ? hbFrameMax_ : 0.0f;
        hbFrame_ = frame;
        hbFrameMax_ = handbrake_;
    } else {
        hbFrameMax_ = std::max(hbFrameMax_, handbrake_);
    }
}

// Goes through the setters so that the limits and the handbrake's frame record apply here too.
void VehiclePhysics::SetInputs(float steer, float throttle, float brake, float handbrake) {
    SetSteerInput(steer);
    SetThrottleInput(throttle);
    SetBrakeInput(brake);
    SetHandbrakeInput(handbrake);
}

// Combines the current handbrake value with the previous frame's maximum. If 1 was written in
// frame 10 and a physics step of frame 11 writes 0, the result is still 1. The price is that a
// released handbrake holds through the following frame.
float VehiclePhysics::AppliedHandbrakeNow() const {
    const int64_t frame = Time::frameCount();
    float previous = 0.0f;
    // Once this frame has a write, the previous maximum has already moved to hbPreviousFrameMax_;
    // without one it is still in hbFrameMax_. A record older than one frame counts as 0.
    if (hbFrame_ == frame)
        previous = hbPreviousFrameMax_;
    else if (hbFrame_ == frame - 1)
        previous = hbFrameMax_;
    return std::max(handbrake_, previous);
}

// ---- set-up ----

void VehiclePhysics::Generate() {
    const size_t slots = wheels.size();
    // The size of `wheels` must be set beforehand, since it decides how many slots are bound. The
    // check also keeps the loop inside the six rows of kWheelNames.
    if (slots != 4 && slots != 6) {
        Log::Error(fmt::format(
            "VehiclePhysics on '{}': the wheel set has {} slots, it needs 4 or 6; nothing bound",
            name(), slots));
        return;
    }
    for (size_t i = 0; i < slots; ++i) {
        GameObject* holder = GameObject::Find(kWheelNames[i][0]);
        WheelCollider* collider = holder ? holder->GetComponent<WheelCollider>() : nullptr;
        if (!collider) {
            Log::Warning(fmt::format(
                "VehiclePhysics on '{}': no active '{}' with a wheel collider; slots from {} on "
                "left as they were",
                name(), kWheelNames[i][0], i + 1));
            break;
        }
        wheels[i].collider = collider;
        GameObject* model = GameObject::Find(kWheelNames[i][1]);
        if (!model) {
            Log::Warning(fmt::format(
                "VehiclePhysics on '{}': no active tyre model '{}'; slots from {} on left as "
                "they were",
                name(), kWheelNames[i][1], i + 1));
            break;
        }
        wheels[i].model = &model->transform();
    }
    // Runs after an early break as well, so the wheel set matches whatever was bound.
    RebuildWheelSet();
}

// Copies the collider and model pointers out of `wheels`, so later edits to that list do not reach
// the wheel set until this runs again.
void VehiclePhysics::RebuildWheelSet() {
    wheelSet_.slots.clear();
    for (const VehicleWheel& w : wheels) wheelSet_.Add(w.collider, w.model);
}

void VehiclePhysics::Awake() {
    body_ = GetComponent<Rigidbody>();
}

void VehiclePhysics::Start() {
    // Second attempt, for a Rigidbody that was not there yet in Awake.
    if (!body_) body_ = GetComponent<Rigidbody>();
    RebuildWheelSet();
    for (size_t i = 0; i < wheels.size(); ++i)
        if (!wheels[i].collider)
            Log::Error(fmt::format("VehiclePhysics on '{}': wheel slot {} has no wheel collider",
                                   name(), i + 1));
    // The order matters: TuneSuspension reads the mass set by ApplyBodySettings and the axle
    // positions found by MeasureGeometry.
    ApplyBodySettings();
    MeasureGeometry();
    TuneSuspension();
    powertrain.Reset();
}

void VehiclePhysics::ApplyBodySettings() {
    if (!body_) return;
    if (mass > 0.0f) body_->mass = mass;
    if (overrideCenterOfMass) {
        body_->automaticCenterOfMass = false;
        body_->centerOfMass = centerOfMass;
    }
}

void VehiclePhysics::MeasureGeometry() {
    // Axle positions in the bus's own space, from where the wheels hang.
    auto local = [&](int slot) {
        const WheelCollider* c = wheels[slot].collider;
        return transform().InverseTransformPoint(c->transform().TransformPoint(c->center));
    };
    auto has = [&](int slot) {
        return slot < static_cast<int>(wheels.size()) && wheels[slot].collider;
    };
    // Without the first four colliders the default wheelbase, track and rear axle position stay in
    // use. Past this point at least two rear wheels exist, so the mean below never divides by
    // zero.
    if (!has(0) || !has(1) || !has(2) || !has(3)) return;
    Vec3 fl = local(0), fr = local(1);
    float rearSum = 0.0f;
    int rearCount = 0;
    for (int i = 2; i < static_cast<int>(wheels.size()); ++i)
        if (has(i)) {
            rearSum += local(i).z;
            ++rearCount;
        }
    // With two rear axles this is the mean position of their wheels, so both the turning centre
    // and the weight split refer to a point between them.
    rearAxleZ_ = rearSum / static_cast<float>(rearCount);
    // The floor of 0.1 keeps the division by the axle distance in TuneSuspension valid.
    wheelbase_ = std::max(0.1f, 0.5f * (fl.z + fr.z) - rearAxleZ_);
    track_ = std::abs(fl.x - fr.x);
}

// Sizes each spring from the mass its wheel carries, so the wheels share one natural frequency. It
// overwrites the spring and damper values on the colliders.
void VehiclePhysics::TuneSuspension() {
    if (suspensionFrequency <= 0.0f || !body_) return;
    const float total = body_->mass;
    const float comZ = overrideCenterOfMass ? centerOfMass.z : 0.0f;
    // Static share of the weight on the front axle from the centre of mass between the axles.
    const float frontZ = rearAxleZ_ + wheelbase_;
    // Lever rule: with the rear axle at z = -3, the front at 3 and the centre of mass at -0.4, the
    // front carries 2.6 / 6, about 43 %. The clamp covers a centre of mass outside the axles.
    const float frontShare = math::Clamp01((comZ - rearAxleZ_) / (frontZ - rearAxleZ_));
    int rearWheels = 0;
    for (size_t i = 2; i < wheels.size(); ++i)
        if (wheels[i].collider) ++rearWheels;
    const float omega = 2.0f * math::kPi * suspensionFrequency;
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider* c = wheels[i].collider;
        if (!c) continue;
        float carried =
            i < 2 ? total * frontShare * 0.5f
                  : total * (1.0f - frontShare) / static_cast<float>(std::max(1, rearWheels));
        // From omega = sqrt(k / m). At 1.4 Hz omega is about 8.8, so a wheel carrying 2600 kg gets
        // roughly 201000 N/m.
        float stiffness = carried * omega * omega;
        c->suspensionSpring.spring = stiffness;
        // Critical damping is 2 * sqrt(k * m), and suspensionDamping scales it.
        c->suspensionSpring.damper = 2.0f * suspensionDamping * std::sqrt(stiffness * carried);
    }
}

// ---- the physics step ----

bool VehiclePhysics::IsDriven(int slot) const {
    // Slots count from 0 here, so 2 and 3 are the first rear axle and 4 and 5 the second.
    if (slot == 2 || slot == 3) return true;
    return slot >= 4 && driveSecondRearAxle;
}

// Averages the driven wheels and keeps the sign, which the powertrain needs for engine braking.
// With no driven collider the speed is converted instead: 5 m/s on a 0.5 m radius gives about 95
// rpm.
float VehiclePhysics::DrivenWheelRpm() const {
    float sum = 0.0f;
    int count = 0;
    for (int i = 0; i < static_cast<int>(wheels.size()); ++i)
        if (IsDriven(i) && wheels[i].collider) {
            sum += wheels[i].collider->rpm();
            ++count;
        }
    if (count > 0) return sum / static_cast<float>(count);
    const float radius = !wheels.empty() && wheels[0].collider ? wheels[0].collider->radius : 0.5f;
    return speed_ / (2.0f * math::kPi * radius) * 60.0f;
}

void VehiclePhysics::FixedUpdate() {
    if (!body_) {
        if (!reportedNoBody_)
            Log::Error(fmt::format(
                "VehiclePhysics on '{}': no Rigidbody on the object; the bus cannot move", name()));
        reportedNoBody_ = true;
        return;
    }
    // Compares counts only. Replacing a collider inside an existing slot goes unnoticed here and
    // needs a RebuildWheelSet call.
    if (wheelSet_.count() != static_cast<int>(wheels.size())) RebuildWheelSet();
    const float dt = Time::deltaTime();
    // Only motion along the heading counts, so a sideways slide adds nothing.
    speed_ = glm::dot(body_->velocity(), transform().forward());
    appliedHandbrake_ = AppliedHandbrakeNow();

    // Throttle against the travel direction brakes until the bus has nearly stopped, then
    // selects the other direction.
    float drive = 0.0f;
    float pedalBrake = brake_;
    if (throttle_ > 0.001f) {
        // Rolling back at 3 m/s with throttle 0.5 brakes at 0.5 with no drive. Once slower than
        // directionChangeSpeed, the same pedal selects forward. With the throttle at rest neither
        // branch runs and the direction stays as it was.
        if (powertrain.reverse() && speed_ < -directionChangeSpeed) {
            pedalBrake = std::max(pedalBrake, throttle_);
        } else {
            powertrain.SetReverse(false);
            drive = throttle_;
        }
    } else if (throttle_ < -0.001f) {
        if (!powertrain.reverse() && speed_ > directionChangeSpeed) {
            pedalBrake = std::max(pedalBrake, -throttle_);
        } else {
            powertrain.SetReverse(true);
            drive = -throttle_;
        }
    }

    // Must follow the direction choice, and run once per physics step because it counts down the
    // shift time.
    float torque = powertrain.Step(drive, DrivenWheelRpm(), dt);
    // Only torque that pushes further backward is cut; engine braking is positive when rolling
    // back and remains.
    if (powertrain.reverse() && -speed_ > maxReverseSpeed && torque < 0.0f) torque = 0.0f;
    driveTorque_ = torque;

    int driven = 0, rear = 0;
    for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
        if (!wheels[i].collider) continue;
        driven += IsDriven(i) ? 1 : 0;
        rear += IsRear(i) ? 1 : 0;
    }
    // maxBrakeTorque is per wheel, so the total grows with the wheel count, taking two front
    // wheels as given.
    const float totalBrake =
        pedalBrake * maxBrakeTorque * static_cast<float>(std::max(1, 2 + rear));
    // The front share is the front axle's against one rear axle; a second rear axle brakes as
    // much as the first, so a front wheel still brakes harder than a rear one by the same ratio
    // as on a two-axle bus, instead of the two rear axles sharing one axle's torque.
    const float rearAxles = 0.5f * static_cast<float>(std::max(2, rear));
    // With a share of 0.55 and two rear axles this is 0.55 / 1.45, about 0.38. At full brake the
    // total of 54000 gives about 10240 per front wheel and 8380 per rear wheel, the same 0.55 to
    // 0.45 ratio as on two axles.
    const float frontShare =
        frontBrakeShare / (frontBrakeShare + (1.0f - frontBrakeShare) * rearAxles);
    const bool holding = drive < 0.01f && std::abs(speed_) < holdSpeed;
    for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
        WheelCollider* c = wheels[i].collider;
        if (!c) continue;
        c->motorTorque = IsDriven(i) && driven > 0 ? torque / static_cast<float>(driven) : 0.0f;
        float brakeTorque =
            IsRear(i) ? totalBrake * (1.0f - frontShare) / static_cast<float>(std::max(1, rear))
                      : totalBrake * frontShare * 0.5f;
        // A minimum, not an addition, so a harder pedal brake is unaffected. The handbrake is
        // added afterwards and comes on top.
        if (holding) brakeTorque = std::max(brakeTorque, holdBrakeTorque);
        if (IsRear(i)) brakeTorque += appliedHandbrake_ * handbrakeTorque;
        c->brakeTorque = brakeTorque;
    }

    ApplySteering(dt);
    ApplyAntiRoll();
    ApplyResistance();
}

void VehiclePhysics::ApplySteering(float dt) {
    // Halfway to steerLimitSpeed the default lock is 22.5 degrees, midway between 37 and 8. The
    // inner minimum prevents speed from widening the lock, and a steerLimitSpeed of 0 selects the
    // high-speed lock at once.
    const float lock =
        math::Lerp(maxSteerAngle, std::min(maxSteerAngle, highSpeedSteerAngle),
                   steerLimitSpeed > 0.0f ? std::abs(speed_) / steerLimitSpeed : 1.0f);
    steerAngle_ = math::MoveTowards(steerAngle_, steer_ * lock, steerSpeed * dt);
    float left = steerAngle_, right = steerAngle_;
    // Near straight ahead the tangent approaches zero and the radius grows without bound, so both
    // wheels simply take the same angle.
    if (ackermann && std::abs(steerAngle_) > 0.01f && track_ > 0.0f) {
        // Both front wheels aim at one turning centre on the rear axle's line.
        const float a = std::abs(steerAngle_) * math::kDeg2Rad;
        const float radius = wheelbase_ / std::tan(a);
        // At 37 degrees with a 6 m wheelbase and 2.1 m track the radius is about 7.96 m, giving
        // roughly 41 degrees inside and 33.7 outside. The floor keeps the divisor positive when
        // the turning centre falls within half a track of the middle.
        const float inner =
            std::atan(wheelbase_ / std::max(0.01f, radius - 0.5f * track_)) * math::kRad2Deg;
        const float outer = std::atan(wheelbase_ / (radius + 0.5f * track_)) * math::kRad2Deg;
        // Positive steer is to the right, which makes the right wheel the inner one; to the left
        // the roles swap and both angles turn negative.
        left = steerAngle_ > 0.0f ? outer : -inner;
        right = steerAngle_ > 0.0f ? inner : -outer;
    }
    if (wheels.size() > 0 && wheels[0].collider) wheels[0].collider->steerAngle = left;
    if (wheels.size() > 1 && wheels[1].collider) wheels[1].collider->steerAngle = right;
}

void VehiclePhysics::ApplyAntiRoll() {
    if (antiRoll <= 0.0f) return;
    const Vec3 up = transform().up();
    // Steps through the slots in left and right pairs, one axle at a time.
    for (size_t l = 0; l + 1 < wheels.size(); l += 2) {
        WheelCollider* a = wheels[l].collider;
        WheelCollider* b = wheels[l + 1].collider;
        if (!a || !b) continue;
        const bool groundA = a->isGrounded(), groundB = b->isGrounded();
        // If the right wheel reads 0.05 more compression, the default bar gives 2000 N: up on the
        // right, down on the left, against the lean.
        const float force = (b->compression() - a->compression()) * antiRoll;
        Vec3 posA, posB;
        Quat unused;
        a->GetWorldPose(posA, unused);
        b->GetWorldPose(posB, unused);
        // Each side is pushed only while its own wheel is on the ground. With both grounded the
        // two forces cancel in sum and leave a pure roll moment.
        if (groundA) body_->AddForceAtPosition(up * -force, posA);
        if (groundB) body_->AddForceAtPosition(up * force, posB);
    }
}

void VehiclePhysics::ApplyResistance() {
    const Vec3 velocity = body_->velocity();
    const float v = glm::length(velocity);
    // Scaling the velocity vector by its length gives a force that grows with speed squared and
    // opposes sideways motion too. At 20 m/s the default drag is 1080 N.
    if (v > 1e-4f && dragArea > 0.0f)
        body_->AddForce(velocity * (-0.5f * kAirDensity * dragArea * v));
    // Needs at least one wheel on the ground, then uses the whole body mass: about 942 N with the
    // defaults, and half of that at 0.25 m/s.
    if (rollingResistance > 0.0f && wheelSet_.GroundedCount() > 0 && std::abs(speed_) > 1e-3f) {
        // Fades in over the first half metre per second so that it cannot push a resting bus.
        const float push =
            rollingResistance * body_->mass * kGravity * math::Clamp01(std::abs(speed_) / 0.5f);
        body_->AddForce(transform().forward() * (speed_ > 0.0f ? -push : push));
    }
}

// Tyre models only follow the colliders for display, so they are synchronised here and not in the
// physics step.
void VehiclePhysics::Update() {
    wheelSet_.SyncTyres();
}

}  // namespace pkg

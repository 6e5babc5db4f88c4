// The traffic car motor. Cheap per step: a handful of vector operations per car and nothing per
// wheel beyond setting its torques; the wheel colliders do the physics.
#include "packages/carmotor/CarMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace pkg {

using namespace eng;
namespace {

constexpr float kSlipLimit = 0.3f;  // driven-wheel slip at which traction control cuts torque
constexpr float kWheelRadius = 0.34f;
constexpr float kSuspension = 0.25f;

float Clamp(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

/// "WheelFL_Colliders" or "WheelFL_Collider" names its tyre "WheelFL".
std::string TyreNameFor(const std::string& colliderName) {
    for (const char* suffix : {"_Colliders", "_Collider"}) {
        std::string s = suffix;
        if (colliderName.size() > s.size() &&
            colliderName.compare(colliderName.size() - s.size(), s.size(), s) == 0)
            return colliderName.substr(0, colliderName.size() - s.size());
    }
    return {};
}

}  // namespace

void CarMotor::Move(float steering, float throttle, float footBrake, float handbrake) {
    steering_ = Clamp(steering, -1.0f, 1.0f);
    throttle_ = Clamp(throttle, -1.0f, 1.0f);
    footBrake_ = Clamp(footBrake, 0.0f, 1.0f);
    handbrake_ = Clamp(handbrake, 0.0f, 1.0f);
}

float CarMotor::revs() const {
    float span = maxEngineRpm - minEngineRpm;
    return span > 0.0f ? std::clamp((engineRpm_ - minEngineRpm) / span, 0.0f, 1.0f) : 0.0f;
}

void CarMotor::Awake() {
    EnsureParts();
}

void CarMotor::Start() {
    BuildWheelSet();
}

void CarMotor::EnsureParts() {
    body_ = GetComponent<Rigidbody>();
    if (!body_) {
        body_ = gameObject().AddComponent<Rigidbody>();
        body_->mass = defaultMass;
        body_->angularDrag = 0.05f;
        // A car that tips easily is no use in traffic: keep its weight low in the body.
        if (auto* box = GetComponent<BoxCollider>()) {
            body_->automaticCenterOfMass = false;
            body_->centerOfMass = box->center - Vec3(0.0f, box->size.y * 0.4f, 0.0f);
        }
    }
    if (wheelColliders.empty())
        wheelColliders = gameObject().GetComponentsInChildren<WheelCollider>(true);
    if (wheelColliders.empty()) CreateWheels();
    if (tyreMeshes.size() < wheelColliders.size()) {
        tyreMeshes.resize(wheelColliders.size(), nullptr);
        for (size_t i = 0; i < wheelColliders.size(); ++i) {
            if (tyreMeshes[i] || !wheelColliders[i]) continue;
            std::string tyre = TyreNameFor(wheelColliders[i]->gameObject().name());
            if (!tyre.empty()) tyreMeshes[i] = transform().FindDeep(tyre);
        }
    }
    BuildWheelSet();
}

void CarMotor::CreateWheels() {
    // Four wheels under the corners of the body box (or of a typical small car without one).
    Vec3 size(1.8f, 1.4f, 4.2f), center(0.0f, 0.9f, 0.0f);
    if (auto* box = GetComponent<BoxCollider>()) {
        size = box->size;
        center = box->center;
    }
    float x = std::max(size.x * 0.5f - 0.15f, 0.3f);
    float z = std::max(size.z * 0.5f - 0.75f, 0.5f);
    float top = center.y - size.y * 0.5f + 0.1f;
    const char* names[] = {"WheelFL_Collider", "WheelFR_Collider", "WheelRL_Collider",
                           "WheelRR_Collider"};
    Vec3 spots[] = {Vec3(-x, top, z), Vec3(x, top, z), Vec3(-x, top, -z), Vec3(x, top, -z)};
    Engine& engine = gameObject().engine();
    for (int i = 0; i < 4; ++i) {
        GameObject* w = engine.CreateObject(names[i], gameObject().scene());
        w->SetLayer(gameObject().layer());
        w->transform().SetParent(&transform(), false);
        w->transform().SetLocalPosition(spots[i]);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = kWheelRadius;
        wc->suspensionDistance = kSuspension;
        wheelColliders.push_back(wc);
    }
}

void CarMotor::BuildWheelSet() {
    wheelSet_.slots.clear();
    for (size_t i = 0; i < wheelColliders.size(); ++i)
        if (wheelColliders[i])
            wheelSet_.Add(wheelColliders[i], i < tyreMeshes.size() ? tyreMeshes[i] : nullptr);
    front_.resize(wheelSet_.slots.size());
    for (int i = 0; i < wheelSet_.count(); ++i) front_[i] = wheelSet_.IsFront(i);
}

bool CarMotor::IsDriven(int slot) const {
    switch (drive) {
        case CarDrive::AllWheels:
            return true;
        case CarDrive::FrontWheels:
            return front_[slot] != 0;
        case CarDrive::RearWheels:
            return front_[slot] == 0;
    }
    return false;
}

void CarMotor::FixedUpdate() {
    if (!body_ || !body_->isActiveAndEnabled()) return;
    float dt = gameObject().engine().time().deltaTime;
    Vec3 forward = transform().forward();
    currentSpeed_ = glm::dot(body_->velocity(), forward);
    if (steering_ != 0.0f)
        for (int i = 0; i < wheelSet_.count(); ++i)
            if (front_[i]) wheelSet_.slots[i].collider->steerAngle = steering_ * maxSteerAngle;
    ApplySteerHelp();
    ApplyDrive(dt);
    // Over the limit the car is held to it, so that nothing pushes it past its top speed.
    Vec3 v = body_->velocity();
    float speed = glm::length(v);
    float limit = currentSpeed_ >= 0.0f ? topSpeed : reverseTopSpeed;
    if (speed > limit && limit > 0.0f) body_->SetVelocity(v * (limit / speed));
    if (downforce > 0.0f && speed > 0.0f)
        body_->AddForce(-transform().up() * (downforce * speed), ForceMode::Force);
    UpdateGear();
}

void CarMotor::ApplySteerHelp() {
    float yaw = transform().eulerAngles().y;
    if (!haveYaw_ || wheelSet_.GroundedCount() < wheelSet_.count() || steerHelper <= 0.0f) {
        lastYaw_ = yaw;
        haveYaw_ = true;
        return;
    }
    // While all wheels grip, turn part of the velocity with the body so it follows its heading.
    float turned = math::DeltaAngle(lastYaw_, yaw);
    if (std::fabs(turned) < 10.0f) {
        Quat q = math::AngleAxis(turned * std::clamp(steerHelper, 0.0f, 1.0f), math::kUp);
        body_->SetVelocity(q * body_->velocity());
    }
    lastYaw_ = yaw;
}

void CarMotor::ApplyDrive(float dt) {
    float throttle = throttle_;
    float brake = footBrake_;
    // Throttle against the motion brakes first; below walking pace it drives the other way.
    if (throttle < 0.0f && currentSpeed_ > 0.5f) {
        brake = std::max(brake, -throttle);
        throttle = 0.0f;
    }
    // The drive fades out over the last stretch below the limit, so the car settles on it.
    float limit = throttle >= 0.0f ? topSpeed : reverseTopSpeed;
    float taper = std::max(1.0f, 0.05f * limit);
    throttle *= std::clamp((limit - std::fabs(currentSpeed_)) / taper, 0.0f, 1.0f);

    // Traction control: driven wheels slipping beyond the limit cut the torque until they grip.
    bool slipping = false;
    for (int i = 0; i < wheelSet_.count(); ++i) {
        WheelHit hit;
        if (IsDriven(i) && wheelSet_.slots[i].collider->GetGroundHit(hit) &&
            std::fabs(hit.forwardSlip) >= kSlipLimit)
            slipping = true;
    }
    float tc = std::clamp(tractionControl, 0.0f, 1.0f);
    if (tc <= 0.0f)
        tractionScale_ = 1.0f;
    else if (slipping)
        tractionScale_ = std::max(0.1f, tractionScale_ - 10.0f * tc * dt);
    else
        tractionScale_ = std::min(1.0f, tractionScale_ + 10.0f * tc * dt);

    int driven = 0;
    for (int i = 0; i < wheelSet_.count(); ++i)
        if (IsDriven(i)) ++driven;
    float perWheel =
        driven > 0 ? throttle * maxMotorTorque * tractionScale_ / static_cast<float>(driven) : 0.0f;
    for (int i = 0; i < wheelSet_.count(); ++i) {
        WheelCollider& w = *wheelSet_.slots[i].collider;
        w.motorTorque = IsDriven(i) ? perWheel : 0.0f;
        float b = brake * maxBrakeTorque;
        if (!front_[i]) b += handbrake_ * handbrakeTorque;
        w.brakeTorque = b;
    }
}

void CarMotor::UpdateGear() {
    int gears = std::max(gearCount, 1);
    float ratio =
        topSpeed > 0.0f ? std::clamp(std::fabs(currentSpeed_) / topSpeed, 0.0f, 1.0f) : 0.0f;
    gear_ = std::min(static_cast<int>(ratio * static_cast<float>(gears)), gears - 1);
    // Within a gear the engine runs from its low revs to its top, with some load from the throttle.
    float inGear = ratio * static_cast<float>(gears) - static_cast<float>(gear_);
    float load = 0.2f + 0.8f * std::fabs(throttle_);
    float r = std::clamp(inGear * 0.8f + 0.2f * load, 0.0f, 1.0f);
    engineRpm_ = minEngineRpm + (maxEngineRpm - minEngineRpm) * r;
}

void CarMotor::LateUpdate() {
    wheelSet_.SyncTyres();
}

}  // namespace pkg

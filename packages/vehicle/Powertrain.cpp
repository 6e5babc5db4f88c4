// Engine, torque converter and automatic gearbox of the bus.
#include "packages/vehicle/Powertrain.h"

#include <algorithm>
#include <cmath>

namespace pkg {

using namespace eng;

namespace {

float SampleCurve(const std::vector<Vec2>& curve, float rpm) {
    if (curve.empty()) return 0.0f;
    if (rpm <= curve.front().x) return curve.front().y;
    for (size_t i = 1; i < curve.size(); ++i) {
        const Vec2& a = curve[i - 1];
        const Vec2& b = curve[i];
        if (rpm <= b.x) {
            float span = b.x - a.x;
            return span > 0.0f ? a.y + (b.y - a.y) * (rpm - a.x) / span : b.y;
        }
    }
    return curve.back().y;
}

}  // namespace

void Powertrain::SetReverse(bool reverse) {
    if (reverse == reverse_) return;
    reverse_ = reverse;
    gearIndex_ = 0;
    shiftLeft_ = shiftTime;  // engaging the other direction takes a moment as well
}

void Powertrain::Reset() {
    gearIndex_ = 0;
    engineRpm_ = idleRpm;
    shiftLeft_ = 0.0f;
}

float Powertrain::MaxTorqueAt(float rpm) const {
    float torque = std::max(0.0f, SampleCurve(torqueCurve, rpm));
    float fade = governorBand > 0.0f ? (maxRpm - rpm) / governorBand : (rpm < maxRpm ? 1.0f : 0.0f);
    return torque * math::Clamp01(fade);
}

float Powertrain::OverallRatio() const {
    float box = 1.0f;
    if (reverse_)
        box = reverseRatio;
    else if (!gearRatios.empty())
        box = gearRatios[std::min<size_t>(gearIndex_, gearRatios.size() - 1)];
    return std::abs(box * finalDrive);
}

void Powertrain::ChooseGear(float throttle, float outputRpm) {
    const int count = static_cast<int>(gearRatios.size());
    if (reverse_ || count <= 1) return;
    gearIndex_ = std::clamp(gearIndex_, 0, count - 1);
    const float up = math::Lerp(upshiftRpmLight, upshiftRpm, throttle);
    const float perRatio =
        outputRpm / std::max(1e-3f, gearRatios[gearIndex_]);  // rpm per unit ratio
    int wanted = gearIndex_;
    if (outputRpm > up && gearIndex_ < count - 1) {
        wanted = gearIndex_ + 1;
    } else if (outputRpm < downshiftRpm) {
        // Slowing down: drop straight to the highest gear that keeps the engine above the
        // down-shift point, in one change, so a stop does not step through every gear.
        while (wanted > 0 && perRatio * gearRatios[wanted] < downshiftRpm) --wanted;
    } else if (throttle > 0.8f && gearIndex_ > 0 && outputRpm < 0.5f * (downshiftRpm + up) &&
               perRatio * gearRatios[gearIndex_ - 1] < 0.9f * up) {
        // Kick-down: full throttle while lugging takes the next lower gear if it has room to rev.
        wanted = gearIndex_ - 1;
    }
    if (wanted != gearIndex_) {
        gearIndex_ = wanted;
        shiftLeft_ = shiftTime;
    }
}

float Powertrain::Step(float throttle, float wheelRpm, float dt) {
    throttle = math::Clamp01(throttle);
    dt = std::max(0.0f, dt);
    const float wheelSpin = std::abs(wheelRpm);

    if (shiftLeft_ > 0.0f)
        shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
    else
        ChooseGear(throttle, wheelSpin * OverallRatio());

    const float ratio = OverallRatio();
    const float outputRpm = wheelSpin * ratio;

    // The converter lets the engine run up to its stall speed while the bus is slow; once the
    // output catches up the two turn together.
    const float freeRpm = idleRpm + throttle * (stallRpm - idleRpm);
    const float target = std::max(outputRpm, freeRpm);
    engineRpm_ += (target - engineRpm_) * math::Clamp01(revResponse * dt);
    engineRpm_ = std::clamp(std::max(engineRpm_, outputRpm), idleRpm, maxRpm + governorBand);

    const float speedRatio = engineRpm_ > 1.0f ? outputRpm / engineRpm_ : 0.0f;
    const float coupled = couplingRatio > 0.0f ? math::Clamp01(speedRatio / couplingRatio) : 1.0f;
    const float multiplication = math::Lerp(converterMultiplication, 1.0f, coupled);

    if (shiftLeft_ > 0.0f) return 0.0f;

    const float direction = reverse_ ? -1.0f : 1.0f;
    float wheelTorque =
        direction * throttle * MaxTorqueAt(engineRpm_) * multiplication * ratio * efficiency;
    if (throttle < 0.01f && coupled >= 1.0f && maxRpm > idleRpm) {
        // Closed throttle with the converter coupled: the engine holds the bus back.
        float drag = engineBrakeTorque * math::Clamp01((outputRpm - idleRpm) / (maxRpm - idleRpm));
        wheelTorque -= (wheelRpm >= 0.0f ? 1.0f : -1.0f) * drag * ratio * efficiency;
    }
    return wheelTorque;
}

}  // namespace pkg

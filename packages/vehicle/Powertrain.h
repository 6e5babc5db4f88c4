// The bus's diesel engine, torque converter and automatic gearbox: throttle and the driven wheels'
// speed in, drive torque at the wheels, engine revolutions and the gear number out.
#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace pkg {

class Powertrain {
  public:
    // ---- engine ----
    /// Full-throttle torque curve: x = engine rpm, y = newton metres, ascending rpm. Between points
    /// the torque is interpolated; outside it the end values hold.
    std::vector<eng::Vec2> torqueCurve{{600, 480},  {1000, 700}, {1300, 800},
                                       {1700, 800}, {2100, 700}, {2400, 560}};
    float idleRpm = 600.0f;
    /// The governor: torque fades to nothing over `governorBand` below this.
    float maxRpm = 2400.0f;
    float governorBand = 150.0f;
    /// How fast the free-running engine follows its target, per second.
    float revResponse = 6.0f;
    /// Drag torque of the closed-throttle engine at maxRpm (it falls to 0 at idle), newton metres.
    float engineBrakeTorque = 180.0f;

    // ---- torque converter ----
    /// Engine speed the converter lets the engine reach at full throttle with the bus held still.
    float stallRpm = 1500.0f;
    /// Torque multiplication with the output standing still; it falls to 1 at the coupling point.
    float converterMultiplication = 1.8f;
    /// Output over input speed at which the converter couples (no slip, no multiplication).
    float couplingRatio = 0.85f;

    // ---- gearbox ----
    std::vector<float> gearRatios{3.43f, 2.01f, 1.42f, 1.0f, 0.81f};
    float reverseRatio = 3.2f;
    float finalDrive = 5.6f;
    /// Driveline losses: the share of the torque that reaches the wheels.
    float efficiency = 0.85f;
    /// Up-shift revolutions at light and at full throttle (interpolated by throttle).
    float upshiftRpmLight = 1600.0f;
    float upshiftRpm = 2150.0f;
    /// Down-shift when the output revolutions fall below this.
    float downshiftRpm = 850.0f;
    /// Torque is interrupted this long while a gear changes, seconds.
    float shiftTime = 0.35f;

    /// Selects reverse (true) or the forward gears; switching resets the gear.
    void SetReverse(bool reverse);
    bool reverse() const { return reverse_; }
    /// One step: `throttle` 0..1, `wheelRpm` the mean spin of the driven wheels (signed, positive
    /// forward). Returns the total drive torque at the driven wheels, newton metres, signed like
    /// the wheels' spin (negative in reverse).
    float Step(float throttle, float wheelRpm, float dt);
    /// Back to idle in first gear (or reverse), no shift pending.
    void Reset();

    float engineRpm() const { return engineRpm_; }
    /// 1..gear count forward, -1 in reverse.
    int gear() const { return reverse_ ? -1 : gearIndex_ + 1; }
    bool shifting() const { return shiftLeft_ > 0.0f; }
    /// The full-throttle torque at an engine speed, including the governor's cut.
    float MaxTorqueAt(float rpm) const;
    /// Overall ratio (gearbox times final drive) of the current gear, positive.
    float OverallRatio() const;

  private:
    void ChooseGear(float throttle, float outputRpm);

    bool reverse_ = false;
    int gearIndex_ = 0;
    float engineRpm_ = 600.0f;
    float shiftLeft_ = 0.0f;
};

}  // namespace pkg

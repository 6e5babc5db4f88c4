// Revolutions and gear come from the vehicle sound component (its simulated engine), the road
// speed from the vehicle physics; reversing shows 0 on the speed needle.
#include "game/input/SpeedoMeter.h"

#include <fmt/format.h>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/common/Tags.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "packages/vehicle/VehicleSound.h"

namespace trayek {

namespace {
// A scale of zero or less has no fraction: the needle rests at its start.
float Fraction(float value, float fullScale) {
    // Clamping pins the needle to its scale: 12000 of 10000 gives 1, and a negative value gives 0.
    return fullScale > 0.0f ? eng::math::Clamp01(value / fullScale) : 0.0f;
}
void Turn(eng::GameObject* needle, float degrees) {
    if (needle) needle->transform().SetRotation(eng::math::Euler(0.0f, 0.0f, degrees));
}
}  // namespace

// Looks both components up afresh and succeeds only with both, since Update uses each without a
// check. With report set, a failure is logged once per component, although Update tries again each
// frame.
bool SpeedoMeter::FindBus(bool report) {
    player = eng::GameObject::FindWithTag(tag::Player);
    vehicleController = player ? player->GetComponent<pkg::VehiclePhysics>() : nullptr;
    vehicleAudio = player ? player->GetComponent<pkg::VehicleSound>() : nullptr;
    const bool found = vehicleController && vehicleAudio;
    if (!found && report && !reportedNoBus_) {
        reportedNoBus_ = true;
        eng::Log::Error(
            fmt::format("SpeedoMeter on \"{}\": no bus tagged \"{}\" with a VehiclePhysics and a "
                        "VehicleSound; the dashboard stands still",
                        name(), tag::Player));
    }
    return found;
}

void SpeedoMeter::Start() {
    // The needle begins at rest on its scale; left at 0, it would sweep in from outside it.
    angle = startAngle;
    // Written as a negated comparison so that NaN is caught too. The component keeps running, as
    // Fraction copes with such a scale.
    if (!(maxRPM > 0.0f) || !(maxSpeed > 0.0f))
        eng::Log::Error(
            fmt::format("SpeedoMeter on \"{}\": maxRPM ({}) and maxSpeed ({}) must be above 0; "
                        "a needle without a scale rests at its start",
                        name(), maxRPM, maxSpeed));
    // Silent attempt: a bus missing this early is not yet an error.
    FindBus(false);
}

void SpeedoMeter::Update() {
    // The bus may be created by a component that starts after this one in the same frame.
    if ((!vehicleController || !vehicleAudio) && !FindBus(true)) return;

    if (GearText) GearText->text = std::to_string(vehicleAudio->gear());

    const float rpm = vehicleAudio->engineRpm();
    // The needle takes the size of the revolutions, while the read-out below gets the signed
    // value.
    const float r = std::abs(rpm);
    percent = Fraction(r, maxRPM);
    // The end angle is below the start angle, so the needle turns downwards: 2500 of 10000 gives
    // 520 + 0.25 * (100 - 520) = 415.
    const float target = startAngle + percent * (endAngle - startAngle);
    prevAngle = angle;
    // Keeps four fifths of the remaining distance: from 520 towards 415, 105 shrinks to 84 and the
    // needle stands at 499. The step is per frame, so a higher frame rate settles it sooner.
    angle = target + (angle - target) * kNeedleKeep;
    currentRPM = r;
    Turn(needleRPM, angle);
    if (RPMText) RPMText->text = RpmReadout(rpm);

    // From metres per second to km/h: 20 becomes 72, which is 0.288 of a 250 scale.
    currentSpeed = vehicleController->speed() * 3.6f;
    percentSpeed = Fraction(currentSpeed, maxSpeed);
    anglespeed = startAngleSpeed + percentSpeed * (endAngleSpeed - startAngleSpeed);
    Turn(needleSpeed, anglespeed);
}

std::string SpeedoMeter::RpmReadout(float rpm) {
    // Must come before llround, whose result is unspecified for NaN and infinity.
    if (!std::isfinite(rpm)) return "0";
    // Rounds in units of a step, then scales back: 2347 gives 235 steps and reads 2350. Halves go
    // away from zero.
    const long long steps = std::llround(static_cast<double>(rpm) / kRpmStep);
    return std::to_string(steps * kRpmStep);
}

void SpeedoMeter::Register() {
    eng::Reflect<SpeedoMeter>("SpeedoMeter")
        .Field("needleRPM", &SpeedoMeter::needleRPM)
        .Field("needleSpeed", &SpeedoMeter::needleSpeed)
        .Field("RPMText", &SpeedoMeter::RPMText)
        .Field("GearText", &SpeedoMeter::GearText)
        .Field("maxRPM", &SpeedoMeter::maxRPM)
        .Field("startAngle", &SpeedoMeter::startAngle)
        .Field("endAngle", &SpeedoMeter::endAngle)
        .Field("maxSpeed", &SpeedoMeter::maxSpeed)
        .Field("startAngleSpeed", &SpeedoMeter::startAngleSpeed)
        .Field("endAngleSpeed", &SpeedoMeter::endAngleSpeed);
}

}  // namespace trayek

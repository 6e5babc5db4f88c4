// The bus's engine loop, horns, brake sounds and finish flag.
#include "packages/vehicle/VehicleSound.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "packages/vehicle/VehiclePhysics.h"

namespace pkg {

using namespace eng;

// Turns the state of a VehiclePhysics into the pitch and volume of the engine loop on every
// Update, and plays horns and brake sounds when asked. The sounds are split over three sources:
// engineSource belongs to Update, the horns and the brake release share oneShotSource through
// PlayOnce, and brakeSource holds the sustained brake sound between BrakeHold and BrakeStop. The
// trigger callback only raises the finish flag and touches no sound.
void VehicleSound::Register() {
    Reflect<VehicleSound>("VehicleSound")
        .Field("vehicle", &VehicleSound::vehicle)
        .Field("engineSource", &VehicleSound::engineSource)
        .Field("engineClip", &VehicleSound::engineClip)
        .Field("idlePitch", &VehicleSound::idlePitch)
        .Field("maxPitch", &VehicleSound::maxPitch)
        .Field("idleVolume", &VehicleSound::idleVolume)
        .Field("fullVolume", &VehicleSound::fullVolume)
        .Field("oneShotSource", &VehicleSound::oneShotSource)
        .Field("brakeSource", &VehicleSound::brakeSource)
        .Field("hornClip", &VehicleSound::hornClip)
        .Field("specialHornClip", &VehicleSound::specialHornClip)
        .Field("brakeClip", &VehicleSound::brakeClip)
        .Field("finishTag", &VehicleSound::finishTag)
        .Field("finish", &VehicleSound::finish)
        .Method("Horn", &VehicleSound::Horn)
        .Method("SpecialHorn", &VehicleSound::SpecialHorn)
        .Method("BrakeHold", &VehicleSound::BrakeHold)
        .Method("BrakeRelease", &VehicleSound::BrakeRelease)
        .Method("BrakeStop", &VehicleSound::BrakeStop);
}

void VehicleSound::Awake() {
    if (!vehicle) vehicle = GetComponent<VehiclePhysics>();
}

// The fallback lookup is not stored, so the getters also work before Awake has run; while the
// field is null each call searches the object again.
VehiclePhysics* VehicleSound::Vehicle() const {
    return vehicle ? vehicle : GetComponent<VehiclePhysics>();
}

float VehicleSound::engineRpm() const {
    VehiclePhysics* v = Vehicle();
    return v ? v->engineRpm() : 0.0f;
}

int VehicleSound::gear() const {
    VehiclePhysics* v = Vehicle();
    return v ? v->gear() : 0;
}

// The text in `what` is used only in the warnings; a missing source is reported before a missing
// clip, and either one ends the call without a sound.
void VehicleSound::PlayOnce(const std::shared_ptr<AudioClip>& clip, const char* what) {
    if (!oneShotSource) {
        Log::Warning(fmt::format("VehicleSound on '{}': no one-shot source, the {} is silent",
                                 name(), what));
        return;
    }
    if (!clip) {
        Log::Warning(fmt::format("VehicleSound on '{}': no {} clip", name(), what));
        return;
    }
    oneShotSource->PlayOneShot(clip, kOneShotVolume);
}

void VehicleSound::Horn() {
    PlayOnce(hornClip, "horn");
}
void VehicleSound::SpecialHorn() {
    PlayOnce(specialHornClip, "special horn");
}
void VehicleSound::BrakeRelease() {
    PlayOnce(brakeClip, "brake");
}

void VehicleSound::BrakeHold() {
    // Testing isPlaying first lets a caller repeat this during one long hold without calling Play
    // again on a source that is already sounding.
    if (brakeSource && !brakeSource->isPlaying()) brakeSource->Play();
}

void VehicleSound::BrakeStop() {
    if (brakeSource) brakeSource->Stop();
}

void VehicleSound::Update() {
    if (!engineSource) return;
    // Only an empty source is filled, so a clip swapped in by other code is not overwritten on the
    // next frame.
    if (!engineSource->clip && engineClip) engineSource->clip = engineClip;
    if (!engineSource->clip) return;
    VehiclePhysics* v = Vehicle();
    if (v) {
        const Powertrain& p = v->powertrain;
        const float span = p.maxRpm - p.idleRpm;
        // With idle at 600, maximum at 2600 and the engine at 1600, revs is 0.5 and the default
        // pitches give 1.15. The span test avoids dividing by zero when the two limits are equal,
        // and the pitch then stays at idlePitch.
        const float revs = span > 0.0f ? math::Clamp01((v->engineRpm() - p.idleRpm) / span) : 0.0f;
        engineSource->pitch = math::Lerp(idlePitch, maxPitch, revs);
        // The absolute value makes a negative throttle as loud as a positive one: -0.5 gives 0.775
        // with the default volumes.
        engineSource->volume = math::Lerp(idleVolume, fullVolume, std::abs(v->throttleInput()));
    }
    // A swapped clip stops the source; the engine must never fall silent (a pause is left alone).
    if (!engineSource->isPlaying() && !engineSource->isPaused()) {
        // Set before Play so that the restarted clip repeats even when the source was not set to
        // loop.
        engineSource->loop = true;
        engineSource->Play();
    }
}

void VehicleSound::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(finishTag)) finish = true;
}

}  // namespace pkg

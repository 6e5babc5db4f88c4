// The bus's sounds: the engine loop pitched by the revolutions, horn and special horn, the held
// brake hiss and its release, and the finish flag raised when the bus enters the finish volume.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace eng {
class AudioSource;
class AudioClip;
}  // namespace eng

namespace pkg {

class VehiclePhysics;

class VehicleSound : public eng::Component {
  public:
    /// The bus's vehicle physics; the one on this object when left empty.
    VehiclePhysics* vehicle = nullptr;

    // ---- engine loop ----
    /// Plays the engine loop. Whoever swaps its clip (interior and exterior sound) leaves the
    /// restart to this component, which plays the source again whenever it has stopped.
    eng::AudioSource* engineSource = nullptr;
    /// Given to the engine source when it has no clip of its own.
    std::shared_ptr<eng::AudioClip> engineClip;
    float idlePitch = 0.7f;    // pitch at idle revolutions
    float maxPitch = 1.6f;     // pitch at the governed maximum
    float idleVolume = 0.55f;  // volume with the throttle closed
    float fullVolume = 1.0f;   // volume at full throttle

    // ---- one-shots and the brake ----
    /// Plays the horn, special horn and brake-release clips.
    eng::AudioSource* oneShotSource = nullptr;
    /// A looping source with the held brake sound; optional.
    eng::AudioSource* brakeSource = nullptr;
    std::shared_ptr<eng::AudioClip> hornClip;
    std::shared_ptr<eng::AudioClip> specialHornClip;
    std::shared_ptr<eng::AudioClip> brakeClip;

    /// The tag of the trigger volume that ends a trip.
    std::string finishTag = "Finish";
    /// Raised once the bus has entered a trigger volume with `finishTag`; never lowered by itself.
    bool finish = false;

    static constexpr float kOneShotVolume = 0.8f;

    /// Sounds the horn once.
    void Horn();
    void SpecialHorn();
    /// Starts the held brake sound (when the bus has a brake source).
    void BrakeHold();
    /// Plays the brake-release clip once.
    void BrakeRelease();
    /// Stops the held brake sound.
    void BrakeStop();

    /// The engine's revolutions per minute and gear (1.. forward, -1 reverse), from the vehicle.
    float engineRpm() const;
    int gear() const;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;

    static void Register();

  private:
    void PlayOnce(const std::shared_ptr<eng::AudioClip>& clip, const char* what);
    VehiclePhysics* Vehicle() const;
};

}  // namespace pkg

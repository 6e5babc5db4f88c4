// The dashboard: a rev needle that closes a fifth of its distance each frame, a speed needle that
// follows at once, and the revolutions and gear read-outs, all from the bus.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Text;
}  // namespace eng
namespace pkg {
class VehiclePhysics;
class VehicleSound;
}  // namespace pkg

namespace trayek {

class SpeedoMeter : public eng::Component {
  public:
    eng::GameObject* player = nullptr;  // the bus, found by tag at start
    pkg::VehiclePhysics* vehicleController = nullptr;
    pkg::VehicleSound* vehicleAudio = nullptr;

    // ---- set by the scene author ----
    eng::GameObject* needleRPM = nullptr;
    eng::GameObject* needleSpeed = nullptr;
    eng::Text* RPMText = nullptr;
    eng::Text* GearText = nullptr;
    float maxRPM = 10000.0f;         // revolutions per minute at full scale
    float startAngle = 520.0f;       // rev needle rotation about z at 0, degrees
    float endAngle = 100.0f;         // ... and at full scale
    float maxSpeed = 250.0f;         // km/h at full scale
    float startAngleSpeed = 505.0f;  // speed needle rotation at 0
    float endAngleSpeed = 100.0f;    // ... and at full scale

    // ---- state ----
    float currentRPM = 0.0f;
    float percent = 0.0f;
    float angle = 0.0f;
    float prevAngle = 0.0f;
    float currentSpeed = 0.0f;  // km/h, signed
    float percentSpeed = 0.0f;
    float anglespeed = 0.0f;

    static constexpr float kNeedleKeep = 0.8f;  // of the rev needle's distance left each frame
    /// The revolutions readout steps by this many, so its last digits do not flicker at idle.
    static constexpr int kRpmStep = 10;

    /// The revolutions as the dashboard shows them: whole revolutions to the nearest kRpmStep,
    /// no fraction and no digit grouping ("2350"); a value that is not a number shows "0".
    static std::string RpmReadout(float rpm);

    void Start() override;
    void Update() override;

    static void Register();

  private:
    bool FindBus(bool report);
    bool reportedNoBus_ = false;
};

}  // namespace trayek

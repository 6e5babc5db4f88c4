// A bus's saved camber and air-suspension tuning, applied to its wheel models and body when the
// bus is created, in the showroom as on the road. Purely visual: the physics is not touched.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class VehicleView;

class VehicleCamber : public eng::Component {
  public:
    VehicleView* view = nullptr;  // taken at creation
    int carID = 0;                // copied from the view
    // Pivots with a zero authored pose: the values replace their whole local rotation/position.
    eng::GameObject* AirSus = nullptr;
    eng::GameObject* WheelFL = nullptr;
    eng::GameObject* WheelFR = nullptr;
    eng::GameObject* WheelRL = nullptr;
    eng::GameObject* WheelRR = nullptr;
    float CamberFL = 0.0f, CamberFR = 0.0f, CamberRL = 0.0f, CamberRR = 0.0f;  // degrees
    float AirSusValue = 0.0f;  // body height offset, local units

    /// Reads this bus's five values from the settings store and applies them.
    void Apply();
    /// Sets the four wheels' local rotations to (0, 0, angle) and the body to (0, height, 0).
    void Pose(float fl, float fr, float rl, float rr, float height) const;
    /// Sets one wheel pivot's local rotation to (0, 0, angle); a missing wheel is skipped.
    static void PoseWheel(eng::GameObject* wheel, float angle);

    void Awake() override;

    static void Register();
};

}  // namespace trayek

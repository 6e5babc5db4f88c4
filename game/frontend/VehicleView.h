// The bus's view parts: its number, the steering-wheel model turned with the front wheels, the
// driver's eye point, the mirror set and the chase-camera distances the driving cameras take.
#pragma once
#include "engine/core/Component.h"
#include "packages/vehicle/VehicleCameraMode.h"

namespace pkg {
class VehiclePhysics;
}  // namespace pkg

namespace trayek {

class VehicleView : public eng::Component {
  public:
    int carID = 0;  // the bus's number: the key suffix of its tuning values
    // Setir
    eng::Transform* steeringWheel = nullptr;  // turned about its local z axis
    float degreesOfRotation = 420.0f;         // wheel turn from full left to full right lock
    eng::Transform* driverView = nullptr;     // the driver camera's eye point
    eng::GameObject* Spion = nullptr;         // the mirror set, shown only in the driver camera
    float viewDistance = 10.0f;               // chase and orbit distance, metres
    float viewHeight = 3.5f;                  // chase height, metres

    /// The bus's vehicle physics, taken each time the view becomes active.
    pkg::VehiclePhysics* vehicle = nullptr;

    /// Finds the steering wheel, mirror set and driver's eye point by name (authoring).
    void Generate();
    /// The local z angle of the steering-wheel model for a front-wheel angle and lock, degrees.
    float WheelAngle(float steerAngle, float maxSteerAngle) const;
    /// The settings the driving camera modes take from this bus.
    pkg::VehicleViewConfig ViewConfig() const;

    void OnEnable() override;
    void Update() override;

    static void Register();
};

}  // namespace trayek

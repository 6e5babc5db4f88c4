// The procedural bus model: the running gear of the bus package (body, box collider, vehicle
// physics, wheel colliders and tyres) dressed with the named parts the bus assembly looks up,
// plus its sounds, its input component and the seat paths passengers walk to.
#pragma once
#include "packages/vehicle/BusChassis.h"

namespace eng {
class GameObject;
}

namespace trayek::content {

class ModelKit;

/// Measures of the bus model (the running gear's and the cabin's).
struct BusModelLayout {
    pkg::BusChassisPlan chassis;
    float floorHeight = 0.85f;     // cabin floor above the road, metres
    float doorZ = 5.0f;            // the middle of the front doors along the bus
    int seatRows = 5;              // two seats a row, so the ten seat paths
    const char* paint = "CatBus";  // the body's paint (a material of the content library)
};

/// The names of the tuning pivots: the wheel models turn about their own z axis (camber) and
/// the body part rides on the air suspension.
inline constexpr const char* kAirSusPivot = "AirSus";
inline constexpr const char* kCamberPivots[4] = {"CamberFL", "CamberFR", "CamberRL", "CamberRR"};

/// Builds the model at the world origin facing +z, as the assembly expects it, with its assembly
/// components added but not yet bound (the assembly step binds them by name). Build it inside an
/// engine batch, as in an editing scene: nothing wakes while it is assembled.
eng::GameObject* BuildBusModel(ModelKit& kit, const BusModelLayout& layout = {});

}  // namespace trayek::content

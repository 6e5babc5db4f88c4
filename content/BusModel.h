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

/// How a bus drives: the gearing and engine that set its top speed and pull, the air and road
/// resistance, the brakes. The defaults are a 12 m city bus.
struct BusDrive {
    /// Axle ratio: with the top gear and the governor it fixes the top speed.
    float finalDrive = 6.3f;
    /// The full-throttle torque curve of the vehicle package, scaled (a bigger engine).
    float torqueScale = 1.0f;
    float dragArea = 4.5f;  // drag coefficient times frontal area, square metres
    float rollingResistance = 0.008f;
    float maxBrakeTorque = 9000.0f;  // per wheel at full brake, newton metres
    /// A six-wheeler's second rear axle is driven too.
    bool driveSecondRearAxle = false;
};

/// Measures of the bus model (the running gear's and the cabin's).
struct BusModelLayout {
    pkg::BusChassisPlan chassis;
    BusDrive drive;
    float floorHeight = 0.85f;     // cabin floor above the road, metres
    float doorZ = 5.0f;            // the middle of the front doors along the bus
    int seatRows = 5;              // two seats a row, so the ten seat paths
    const char* paint = "CatBus";  // the body's paint (a material of the content library)
    /// The roof's strobe bar and the strip under the windscreen; without them the strobe
    /// switch lands on the placeholder.
    bool strobes = true;
    /// An air-conditioning unit on the roof (the coaches).
    bool roofUnit = false;
    /// A second deck: a row of upper windows and the upper floor's seats show from outside.
    bool upperDeck = false;
    /// Whether the trailer lamps are bound to the placeholder. A bus assembled before the
    /// placeholder stood in for them leaves them empty, which the lamp switches must bear.
    bool trailerLampsOnPlaceholder = true;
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

// Builds the running gear of a bus in code: the root with its body, box collider and vehicle
// physics, and the wheel-collider and tyre objects named as the wheel binding expects. Bus
// templates add their model on top; tests and benchmarks drive it bare.
#pragma once
#include <string>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace pkg {

struct BusChassisPlan {
    std::string name = "Bus";
    float length = 12.0f;
    float width = 2.55f;
    float height = 3.1f;            // body height above its underside
    float groundClearance = 0.35f;  // underside of the body above the road at rest
    float frontAxle = 3.3f;         // ahead of the bus's centre, metres
    float wheelbase = 6.0f;         // front axle to the (first) rear axle
    float track = 2.1f;             // between the wheel centres of one axle
    float wheelRadius = 0.5f;
    float wheelMass = 110.0f;
    float suspensionDistance = 0.3f;
    /// Tyre forces act this far above the contact patch (lower roll than at the road).
    float forceHeight = 0.3f;
    /// A second rear axle behind the first (six wheels).
    bool sixWheels = false;
    float tandemSpacing = 1.35f;
    float mass = 12000.0f;
};

/// Creates the chassis at the origin facing +z, tagged "Player", in the active scene (or the one
/// given). Wheels are bound in the slot order front-left, front-right, rear-left, rear-right,
/// then the second rear axle.
eng::GameObject* BuildBusChassis(const BusChassisPlan& plan = {}, eng::Scene* scene = nullptr);

}  // namespace pkg

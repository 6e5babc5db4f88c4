// The bus's running gear built in code.
#include "packages/vehicle/BusChassis.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/VehiclePhysics.h"

namespace eng {

namespace {

struct WheelPlace {
    const char* collider;
    const char* model;
    float side;  // -1 left, +1 right
    int axle;    // 0 front, 1 rear, 2 second rear
};

constexpr WheelPlace kPlaces[6] = {
    {"WheelFL_Colliders", "WheelFL", -1, 0},   {"WheelFR_Colliders", "WheelFR", 1, 0},
    {"WheelRL_Colliders", "WheelRL", -1, 1},   {"WheelRR_Colliders", "WheelRR", 1, 1},
    {"WheelRL2_Colliders", "WheelRL2", -1, 2}, {"WheelRR2_Colliders", "WheelRR2", 1, 2},
};

}  // namespace

GameObject* BuildBusChassis(const BusChassisSpec& spec, Scene* scene) {
    GameObject* root = GameObject::Create(spec.name, scene);
    root->SetTag("Player");
    auto* body = root->AddComponent<Rigidbody>();
    body->mass = spec.mass;
    body->angularDrag = 0.1f;
    auto* box = root->AddComponent<BoxCollider>();
    box->size = Vec3(spec.width, spec.height, spec.length);
    box->center = Vec3(0.0f, spec.groundClearance + 0.5f * spec.height, 0.0f);

    auto* vehicle = root->AddComponent<VehiclePhysics>();
    vehicle->mass = spec.mass;
    const int count = spec.sixWheels ? 6 : 4;
    const float rearAxle = spec.frontAxle - spec.wheelbase;
    const float axleZ[3] = {spec.frontAxle, rearAxle, rearAxle - spec.tandemSpacing};
    for (int i = 0; i < count; ++i) {
        const WheelPlace& p = kPlaces[i];
        auto* holder = GameObject::Create(p.collider, scene);
        holder->transform().SetParent(&root->transform(), false);
        auto* wheel = holder->AddComponent<WheelCollider>();
        wheel->radius = spec.wheelRadius;
        wheel->mass = spec.wheelMass;
        wheel->suspensionDistance = spec.suspensionDistance;
        wheel->forceAppPointDistance = spec.forceHeight;
        // The top of the travel sits so that the wheel rests at mid-travel on the road.
        const float top = spec.wheelRadius +
                          spec.suspensionDistance * (1.0f - wheel->suspensionSpring.targetPosition);
        holder->transform().SetLocalPosition(Vec3(p.side * 0.5f * spec.track, top, axleZ[p.axle]));

        auto* tyre = GameObject::Create(p.model, scene);
        tyre->transform().SetParent(&root->transform(), false);
        tyre->transform().SetLocalPosition(
            Vec3(p.side * 0.5f * spec.track, spec.wheelRadius, axleZ[p.axle]));
        vehicle->wheels.push_back({wheel, &tyre->transform()});
    }
    vehicle->RebuildWheelSet();
    return root;
}

}  // namespace eng

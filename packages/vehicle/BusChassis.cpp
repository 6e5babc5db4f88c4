// The bus's running gear built in code.
#include "packages/vehicle/BusChassis.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/VehiclePhysics.h"

namespace pkg {

using namespace eng;

namespace {

// Builds a drivable bus from a plan of dimensions: a root with body, box and vehicle physics, then
// a collider object and a tyre object per wheel. A fixed table gives each wheel its names, side
// and axle, and the plan turns those into positions under the root. The pairs are handed to the
// vehicle in table order, and its wheel set is rebuilt once the list is complete.
struct WheelPlace {
    const char* collider;
    const char* model;
    float side;  // -1 left, +1 right
    int axle;    // 0 front, 1 rear, 2 second rear
};

// Row order is the slot order of the wheels. The second rear axle has to stay last, because a
// four-wheel bus simply stops after the first four rows.
constexpr WheelPlace kPlaces[6] = {
    {"WheelFL_Colliders", "WheelFL", -1, 0},   {"WheelFR_Colliders", "WheelFR", 1, 0},
    {"WheelRL_Colliders", "WheelRL", -1, 1},   {"WheelRR_Colliders", "WheelRR", 1, 1},
    {"WheelRL2_Colliders", "WheelRL2", -1, 2}, {"WheelRR2_Colliders", "WheelRR2", 1, 2},
};

}  // namespace

GameObject* BuildBusChassis(const BusChassisPlan& plan, Scene* scene) {
    GameObject* root = GameObject::Create(plan.name, scene);
    root->SetTag("Player");
    auto* body = root->AddComponent<Rigidbody>();
    body->mass = plan.mass;
    body->angularDrag = 0.1f;
    auto* box = root->AddComponent<BoxCollider>();
    box->size = Vec3(plan.width, plan.height, plan.length);
    // Half the height is added because a box is placed by its centre: 0.35 + 1.55 = 1.9 by
    // default, which leaves the underside at 0.35.
    box->center = Vec3(0.0f, plan.groundClearance + 0.5f * plan.height, 0.0f);

    auto* vehicle = root->AddComponent<VehiclePhysics>();
    vehicle->mass = plan.mass;
    const int count = plan.sixWheels ? 6 : 4;
    const float rearAxle = plan.frontAxle - plan.wheelbase;
    // Indexed by WheelPlace::axle. The defaults give 3.3, -2.7 and -4.05; the last is used only
    // with six wheels.
    const float axleZ[3] = {plan.frontAxle, rearAxle, rearAxle - plan.tandemSpacing};
    for (int i = 0; i < count; ++i) {
        const WheelPlace& p = kPlaces[i];
        auto* holder = GameObject::Create(p.collider, scene);
        holder->transform().SetParent(&root->transform(), false);
        auto* wheel = holder->AddComponent<WheelCollider>();
        wheel->radius = plan.wheelRadius;
        wheel->mass = plan.wheelMass;
        wheel->suspensionDistance = plan.suspensionDistance;
        wheel->forceAppPointDistance = plan.forceHeight;
        // The top of the travel sits so that the wheel rests at mid-travel on the road.
        const float top = plan.wheelRadius +
                          plan.suspensionDistance * (1.0f - wheel->suspensionSpring.targetPosition);
        holder->transform().SetLocalPosition(Vec3(p.side * 0.5f * plan.track, top, axleZ[p.axle]));

        auto* tyre = GameObject::Create(p.model, scene);
        tyre->transform().SetParent(&root->transform(), false);
        // The tyre centre sits one radius up, so the tyre touches y = 0, while its collider is
        // mounted higher by part of the suspension travel.
        tyre->transform().SetLocalPosition(
            Vec3(p.side * 0.5f * plan.track, plan.wheelRadius, axleZ[p.axle]));
        vehicle->wheels.push_back({wheel, &tyre->transform()});
    }
    vehicle->RebuildWheelSet();
    return root;
}

}  // namespace pkg

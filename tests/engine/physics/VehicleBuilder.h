// Builds test vehicles: a box body with a Rigidbody and ray-cast wheels on child objects.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng::testing {

// Describes a vehicle as plain numbers and turns them into live objects: a root with a box and a
// body, plus one child per suspension top that carries a wheel. Car keeps the defaults and adds
// its wheel positions, while Bus replaces every field; a test can change the returned copy before
// building. WheelsOf finds the wheels again from the root, so callers need to keep just one
// pointer.
struct VehiclePlan {
    float mass = 1200.0f;
    Vec3 bodySize{1.8f, 0.8f, 4.2f};
    float bodyLift = 0.7f;        // centre of the body box above the object's origin
    std::vector<Vec3> wheelTops;  // local tops of the suspensions
    float radius = 0.35f;
    float suspension = 0.3f;
    JointSpring spring{};

    static VehiclePlan Car() {
        VehiclePlan s;
        // The front pair comes first, left before right, because tests drive and steer wheels 0
        // and 1 and read wheel 2 as a rear one.
        s.wheelTops = {Vec3(-0.8f, 0.5f, 1.3f), Vec3(0.8f, 0.5f, 1.3f), Vec3(-0.8f, 0.5f, -1.3f),
                       Vec3(0.8f, 0.5f, -1.3f)};
        return s;
    }
    static VehiclePlan Bus() {
        VehiclePlan s;
        s.mass = 12000.0f;
        s.bodySize = Vec3(2.5f, 2.8f, 12.0f);
        s.bodyLift = 2.2f;
        s.radius = 0.5f;
        s.suspension = 0.35f;
        s.spring = JointSpring{150000.0f, 15000.0f, 0.5f};
        s.wheelTops = {Vec3(-1.1f, 0.8f, 4.0f), Vec3(1.1f, 0.8f, 4.0f),   Vec3(-1.1f, 0.8f, -2.5f),
                       Vec3(1.1f, 0.8f, -2.5f), Vec3(-1.1f, 0.8f, -3.9f), Vec3(1.1f, 0.8f, -3.9f)};
        return s;
    }
};

inline GameObject* BuildVehicle(Engine& engine, const std::string& name, const Vec3& position,
                                const Quat& rotation, const VehiclePlan& plan) {
    GameObject* root = engine.CreateObject(name);
    root->transform().SetPositionAndRotation(position, rotation);
    auto* box = root->AddComponent<BoxCollider>();
    box->size = plan.bodySize;
    box->center = Vec3(0, plan.bodyLift, 0);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = plan.mass;
    rb->automaticCenterOfMass = false;
    // Placing the mass at 60% of the lift keeps it below the box centre: 0.42 up for the car, 1.32
    // for the bus.
    rb->centerOfMass = Vec3(0, plan.bodyLift * 0.6f, 0);
    int i = 0;
    for (const Vec3& top : plan.wheelTops) {
        GameObject* w = engine.CreateObject(name + "Wheel" + std::to_string(i++));
        w->transform().SetParent(&root->transform(), false);
        // Set after parenting, so the top is read in the root's frame.
        w->transform().SetLocalPosition(top);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = plan.radius;
        wc->suspensionDistance = plan.suspension;
        wc->suspensionSpring = plan.spring;
    }
    return root;
}

inline std::vector<WheelCollider*> WheelsOf(GameObject* vehicle) {
    return vehicle->GetComponentsInChildren<WheelCollider>();
}

}  // namespace eng::testing

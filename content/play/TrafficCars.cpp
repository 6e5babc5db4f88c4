// Traffic car models: a lower body, a cabin or cargo box, glass and four tyres, sized by kind.
#include "content/play/TrafficCars.h"

#include <algorithm>
#include <iterator>

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "game/common/Tags.h"
#include "packages/carmotor/CarMotor.h"

namespace trayek::content {
namespace {

struct CarKind {
    const char* label;
    eng::Vec3 size;     // body box: width, height, length
    float cabinLength;  // 0: the cabin covers the whole body (vans and buses)
    float cabinHeight;  // above the lower body
    float mass;
    float topSpeed;  // metres per second
    float torque;
    bool truck;  // a cab at the front and cargo behind
};

// Cars, then vans, pickups, box trucks, lorries and buses: bigger and slower with the number.
const CarKind& KindOf(int number) {
    static const CarKind kinds[] = {
        {"Sedan", {1.8f, 0.8f, 4.4f}, 2.2f, 0.6f, 1250.0f, 40.0f, 1800.0f, false},
        {"Hatchback", {1.7f, 0.8f, 3.7f}, 2.0f, 0.7f, 1050.0f, 38.0f, 1600.0f, false},
        {"MPV", {1.8f, 0.9f, 4.5f}, 2.8f, 0.75f, 1450.0f, 36.0f, 2000.0f, false},
        {"Van", {1.9f, 1.9f, 4.8f}, 0.0f, 0.0f, 1900.0f, 32.0f, 2600.0f, false},
        {"Pickup", {1.9f, 0.9f, 5.0f}, 1.8f, 0.8f, 1800.0f, 32.0f, 2600.0f, false},
        {"Boks", {2.2f, 2.6f, 6.2f}, 1.8f, 0.0f, 4500.0f, 24.0f, 6000.0f, true},
        {"Truk", {2.4f, 3.0f, 8.5f}, 2.0f, 0.0f, 8000.0f, 22.0f, 9000.0f, true},
        {"Bus", {2.5f, 2.9f, 11.0f}, 0.0f, 0.0f, 10000.0f, 22.0f, 11000.0f, false},
    };
    // 1-4 sedans and hatchbacks, 5-8 MPVs, 9-11 vans, 12-14 pickups, 15-16 box trucks,
    // 17-18 lorries, 19-20 buses.
    static const int byNumber[] = {0, 0, 1, 1, 2, 2, 2, 1, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7};
    return kinds[byNumber[std::clamp(number, 1, kTrafficCarCount) - 1]];
}

const char* PaintOf(int number) {
    // Spread the colours so that neighbouring numbers differ.
    return asset::CarPaints[static_cast<size_t>(number * 3) % std::size(asset::CarPaints)];
}

void AddWheel(ModelKit& kit, eng::GameObject* root, const char* name, eng::Vec3 at) {
    eng::GameObject* collider = kit.Empty(std::string(name) + "_Collider", root, at);
    collider->SetLayer(kTrafficCarLayer);
    auto* wheel = collider->AddComponent<eng::WheelCollider>();
    wheel->radius = 0.34f;
    wheel->suspensionDistance = 0.25f;
    // The motor turns this pivot; the round tyre lies across it.
    eng::GameObject* pivot = kit.Empty(name, root, at);
    kit.Solid("Ban", pivot, asset::Cylinder, asset::Tyre, eng::Vec3(0.0f), {0.68f, 0.25f, 0.68f},
              {0, 0, 90});
}

}  // namespace

std::string TrafficCarName(int number) {
    return "Mobil" + std::to_string(number);
}

eng::GameObject* BuildTrafficCar(ModelKit& kit, int number) {
    using namespace asset;
    const CarKind& kind = KindOf(number);
    const char* paint = PaintOf(number);
    eng::GameObject* root = kit.Empty(TrafficCarName(number), nullptr);
    root->SetTag(tag::Car);
    root->SetLayer(kTrafficCarLayer);

    const eng::Vec3 s = kind.size;
    const float floor = 0.35f;  // the body's underside above the road
    const float totalHeight = s.y + kind.cabinHeight;
    auto* box = root->AddComponent<eng::BoxCollider>();
    box->size = {s.x, totalHeight, s.z};
    box->center = {0.0f, floor + totalHeight * 0.5f, 0.0f};

    if (kind.truck) {
        // A painted cab at the front and a grey cargo box behind it.
        const float cargo = s.z - kind.cabinLength - 0.2f;
        kit.Solid("Kabin", root, Box, paint,
                  {0, floor + s.y * 0.42f, s.z * 0.5f - kind.cabinLength * 0.5f},
                  {s.x, s.y * 0.84f, kind.cabinLength});
        kit.Solid(std::string(kind.label), root, Box, Trim,
                  {0, floor + s.y * 0.5f, -s.z * 0.5f + cargo * 0.5f}, {s.x, s.y, cargo});
        kit.Solid("KacaDepan", root, Box, Glass, {0, floor + s.y * 0.62f, s.z * 0.5f + 0.01f},
                  {s.x * 0.85f, s.y * 0.3f, 0.04f});
    } else if (kind.cabinLength > 0.0f) {
        kit.Solid(std::string(kind.label), root, Box, paint, {0, floor + s.y * 0.5f, 0}, s);
        const float cabinY = floor + s.y + kind.cabinHeight * 0.5f;
        kit.Solid("Kabin", root, Box, paint, {0, cabinY, -0.1f},
                  {s.x * 0.92f, kind.cabinHeight, kind.cabinLength});
        kit.Solid("KacaDepan", root, Box, Glass, {0, cabinY, kind.cabinLength * 0.5f - 0.09f},
                  {s.x * 0.8f, kind.cabinHeight * 0.7f, 0.04f});
    } else {
        // Vans and buses: one tall body with a window band.
        kit.Solid(std::string(kind.label), root, Box, paint, {0, floor + s.y * 0.5f, 0}, s);
        kit.Solid("KacaDepan", root, Box, Glass, {0, floor + s.y * 0.75f, s.z * 0.5f + 0.01f},
                  {s.x * 0.85f, s.y * 0.35f, 0.04f});
        kit.Solid("KacaSamping", root, Box, Glass, {0, floor + s.y * 0.75f, 0},
                  {s.x + 0.02f, s.y * 0.3f, s.z * 0.8f});
    }
    for (float side : {-1.0f, 1.0f})
        kit.Solid(side < 0 ? "LampuKiri" : "LampuKanan", root, Box, LampWhite,
                  {side * s.x * 0.35f, floor + s.y * 0.6f, s.z * 0.5f + 0.01f},
                  {0.3f, 0.15f, 0.04f});

    const float x = s.x * 0.5f - 0.15f, z = std::max(s.z * 0.5f - 0.85f, 0.6f);
    const float y = floor + 0.1f;
    AddWheel(kit, root, "WheelFL", {-x, y, z});
    AddWheel(kit, root, "WheelFR", {x, y, z});
    AddWheel(kit, root, "WheelRL", {-x, y, -z});
    AddWheel(kit, root, "WheelRR", {x, y, -z});

    auto* motor = root->AddComponent<pkg::CarMotor>();
    motor->defaultMass = kind.mass;
    motor->topSpeed = kind.topSpeed;
    motor->maxMotorTorque = kind.torque;
    motor->maxBrakeTorque = kind.torque * 1.6f;
    motor->drive = kind.mass > 3000.0f ? pkg::CarDrive::RearWheels : pkg::CarDrive::FrontWheels;
    return root;
}

}  // namespace trayek::content

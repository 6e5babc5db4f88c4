// Type-registry tables of the physics components, for scene files, bindings and the console.
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

// Describes the physics components to the type registry by pairing a text name with a pointer to
// each exposed member. RegisterPhysicsTypes drives it: the struct tables come first, then
// Rigidbody, the common Collider table, the shapes built on it and the wheel. A member not listed
// here cannot be reached by name through the registry, so a new field needs its own line. The
// strings are separate from the C++ names: renaming a member leaves the string as it was, while
// changing a string changes the name that scene files, bindings and the console use.
void Rigidbody::Register() {
    Reflect<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Field("sleepThreshold", &Rigidbody::sleepThreshold)
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
}

// Only the box's own fields are listed; isTrigger, friction, bounciness and Refresh come from the
// Collider table named by Base. The other shapes follow the same pattern.
void BoxCollider::Register() {
    Reflect<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

void SphereCollider::Register() {
    Reflect<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Register() {
    Reflect<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

// Both sources of triangles are exposed, the shared asset and the own arrays. When sharedMesh is
// set the own arrays are not used, so editing them by name then has no effect on the shape.
void MeshCollider::Register() {
    Reflect<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Field("sharedMesh", &MeshCollider::sharedMesh)
        .Field("vertices", &MeshCollider::vertices)
        .Field("indices", &MeshCollider::indices)
        .Field("convex", &MeshCollider::convex);
}

void TerrainCollider::Register() {
    Reflect<TerrainCollider>("TerrainCollider")
        .Base<Collider>()
        .Field("terrainData", &TerrainCollider::terrainData)
        .Field("resolutionX", &TerrainCollider::resolutionX)
        .Field("resolutionZ", &TerrainCollider::resolutionZ)
        .Field("heights", &TerrainCollider::heights)
        .Field("size", &TerrainCollider::size);
}

// There is no Base<Collider> here, so isTrigger, friction, bounciness and Refresh are not offered
// for wheels through this table. Grip is described by the two friction fields instead.
void WheelCollider::Register() {
    Reflect<WheelCollider>("WheelCollider")
        .Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("mass", &WheelCollider::mass)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .Field("layerMask", &WheelCollider::layerMask)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle);
}

void RegisterPhysicsTypes() {
    // Struct tables are process-wide and must be filled once; component tables restart on
    // every registration.
    static const bool structs = [] {
        // The initialiser of a function-local static runs on the first call only, and the language
        // guards it against concurrent first calls. Later calls skip straight to the component
        // tables. A new struct table belongs inside this block, a new component table below it.
        ReflectStruct<JointSpring>()
            .Field("spring", &JointSpring::spring)
            .Field("damper", &JointSpring::damper)
            .Field("targetPosition", &JointSpring::targetPosition);
        ReflectStruct<WheelFrictionCurve>()
            .Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
            .Field("extremumValue", &WheelFrictionCurve::extremumValue)
            .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
            .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
            .Field("stiffness", &WheelFrictionCurve::stiffness);
        // The value itself means nothing; it only gives the static something to hold.
        return true;
    }();
    (void)structs;
    Rigidbody::Register();
    // Collider is abstract and has no Register of its own, so its table is written out here. It
    // precedes the five shapes that name it as their Base. Refresh is exposed so that callers
    // working by name can ask for a rebuild after changing mesh or terrain data in place.
    Reflect<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness)
        .Method("Refresh", &Collider::Refresh);
    BoxCollider::Register();
    SphereCollider::Register();
    CapsuleCollider::Register();
    MeshCollider::Register();
    TerrainCollider::Register();
    WheelCollider::Register();
}

}  // namespace eng

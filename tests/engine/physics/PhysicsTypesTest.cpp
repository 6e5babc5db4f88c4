// The physics components in the type registry: factories, own and inherited fields, struct
// fields of the wheel, and reading them as a scene file would.
#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace eng::testing {
namespace {

// Reads fields through the type registry instead of touching the members. gtest builds a new
// fixture for each test, so the registration in the constructor has run before a test body looks
// up a type.
class PhysicsTypesTest : public PhysicsTest {
  protected:
    PhysicsTypesTest() { RegisterPhysicsTypes(); }
    // Looks the field up by the component's runtime type, then hands the JSON to that field's own
    // reader. False means either an unknown field or a refused value; error is filled in only once
    // the field has been found.
    bool Read(Component& c, const std::string& field, const nlohmann::json& value,
              std::string* error = nullptr) {
        const TypeInfo* info = TypeRegistry::Get().Of(c);
        const FieldInfo* f = info ? info->FindField(field) : nullptr;
        if (!f) return false;
        ReadContext ctx;
        ctx.file = "test";
        bool ok = f->read(c, value, ctx);
        if (error) *error = ctx.error;
        return ok;
    }
};

TEST_F(PhysicsTypesTest, EveryComponentIsRegisteredWithItsFields) {
    struct Expect {
        const char* type;
        std::vector<const char*> fields;
    };
    for (const Expect& e : std::vector<Expect>{
             {"Rigidbody",
              {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints",
               "centerOfMass"}},
             {"BoxCollider", {"center", "size", "isTrigger", "friction"}},
             {"SphereCollider", {"center", "radius", "isTrigger"}},
             {"CapsuleCollider", {"radius", "height", "direction"}},
             {"MeshCollider", {"sharedMesh", "vertices", "indices", "convex", "isTrigger"}},
             {"TerrainCollider", {"terrainData", "heights", "size", "resolutionX"}},
             {"WheelCollider",
              {"radius", "suspensionDistance", "suspensionSpring", "forwardFriction",
               "sidewaysFriction", "motorTorque", "brakeTorque", "steerAngle", "mass",
               "center"}}}) {
        const TypeInfo* info = TypeRegistry::Get().Find(e.type);
        // Stops the test at a missing type, because the lines below dereference info. A missing
        // field is noted and the loop goes on.
        ASSERT_NE(info, nullptr) << e.type;
        EXPECT_TRUE(info->factory) << e.type;
        for (const char* f : e.fields) EXPECT_NE(info->FindField(f), nullptr) << e.type << "." << f;
    }
    EXPECT_NE(TypeRegistry::Get().Find("Rigidbody")->FindMethod("WakeUp"), nullptr);
    EXPECT_FALSE(TypeRegistry::Get().Find("Collider")->factory)
        << "the base cannot be made on its own";
}

TEST_F(PhysicsTypesTest, ScenesCanSetFieldsIncludingTheWheelsRecords) {
    GameObject* o = world.Create("Wheel");
    auto* w = o->AddComponent<WheelCollider>();
    // Nested pairs that start with a string become a JSON object, while {2, 3, 4} further down
    // becomes an array. This object leaves out targetPosition.
    ASSERT_TRUE(Read(*w, "suspensionSpring", {{"spring", 90000.0}, {"damper", 7000.0}}));
    EXPECT_FLOAT_EQ(w->suspensionSpring.spring, 90000.0f);
    EXPECT_FLOAT_EQ(w->suspensionSpring.targetPosition, 0.5f)
        << "unset record fields keep their defaults";
    ASSERT_TRUE(Read(*w, "sidewaysFriction", {{"stiffness", 0.5}}));
    EXPECT_FLOAT_EQ(w->sidewaysFriction.stiffness, 0.5f);
    std::string error;
    // A misspelt key must be refused, not skipped, and the message must name it.
    EXPECT_FALSE(Read(*w, "suspensionSpring", {{"stifness", 1.0}}, &error));
    EXPECT_NE(error.find("stifness"), std::string::npos) << error;

    auto* box = world.Create("Crate")->AddComponent<BoxCollider>();
    ASSERT_TRUE(Read(*box, "isTrigger", true));
    ASSERT_TRUE(Read(*box, "size", {2, 3, 4}));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vec3(2, 3, 4));
    Component* byName = world.Create("Ball")->AddComponent("SphereCollider");
    ASSERT_NE(dynamic_cast<SphereCollider*>(byName), nullptr);
}

TEST_F(PhysicsTypesTest, ASceneSetShapeTakesEffectAtTheNextStep) {
    auto* box = world.Create("Crate")->AddComponent<BoxCollider>();
    // This step runs with the box at its initial size, so the next one has to notice a field
    // written in between. Size 10 reaches 5 each way, so a ray at x = z = 4 meets the top at y =
    // 0.5.
    Steps(1);
    ASSERT_TRUE(Read(*box, "size", {10, 1, 10}));
    Steps(1);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vec3(4, 5, 4), Vec3(0, -1, 0), hit))
        << "the grown box is hit at its new corner";
}

}  // namespace
}  // namespace eng::testing

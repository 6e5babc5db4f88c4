// The scene-file tables of the route-finding components.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/gps/GpsTypes.h"
#include "game/gps/Pathnet.h"
#include "game/gps/PathnetConnection.h"
#include "game/gps/PathnetNode.h"

namespace trayek {
namespace {

class GpsTypes : public ::testing::Test {
  protected:
    // Runs before each test, so RegisterGpsTypes must stand being called more than once in a
    // process.
    void SetUp() override { RegisterGpsTypes(); }
    /// Reads one field of a component from its scene-file value; the error text, empty if fine.
    static std::string Read(eng::Component& c, const char* field, const nlohmann::json& value) {
        // A missing type, a missing field and a failed read give different texts, so a failed
        // comparison with "" shows which stage stopped.
        const eng::TypeInfo* info = eng::TypeRegistry::Get().Of(c);
        if (!info) return "type not registered";
        const eng::FieldInfo* f = info->FindField(field);
        if (!f) return "no field";
        eng::ReadContext ctx;
        ctx.object = "Test";
        ctx.field = field;
        // The error text is the only sign of failure passed on, so a field reader that returns
        // false has to fill ctx.error too; otherwise the tests would take it for success.
        return f->read(c, value, ctx) ? "" : ctx.error;
    }
    // A fixture member, so it outlives the components that the test bodies create on the stack.
    eng::Engine engine;
};

TEST_F(GpsTypes, ConnectionFieldsReadFromSceneValuesWithTypesByName) {
    PathnetConnection c;
    EXPECT_EQ(Read(c, "nodeIDA", 4), "");
    EXPECT_EQ(Read(c, "nodeIDB", 9), "");
    EXPECT_EQ(Read(c, "disabled", true), "");
    EXPECT_EQ(Read(c, "speedWeight", 2.5), "");
    EXPECT_EQ(Read(c, "editorSubnodeCounter", 3), "");
    EXPECT_EQ(Read(c, "connectionType", "UnidirectionalBToA"), "");
    EXPECT_EQ(c.nodeIDA, 4);
    EXPECT_EQ(c.nodeIDB, 9);
    EXPECT_TRUE(c.disabled);
    EXPECT_EQ(c.speedWeight, 2.5f);
    EXPECT_EQ(c.editorSubnodeCounter, 3);
    EXPECT_EQ(c.connectionType, PathnetConnectionTypes::UnidirectionalBToA);
    // The enum also reads from its number. This replaces the value set by name, and gives the bad
    // name below a known value to leave alone.
    EXPECT_EQ(Read(c, "connectionType", 1), "");
    EXPECT_EQ(c.connectionType, PathnetConnectionTypes::UnidirectionalAToB);
    EXPECT_NE(Read(c, "connectionType", "Sideways").find("unknown value \"Sideways\""),
              std::string::npos);
    EXPECT_EQ(c.connectionType, PathnetConnectionTypes::UnidirectionalAToB)
        << "a bad value changes nothing";
}

TEST_F(GpsTypes, GraphSettingsAndNodeIdAreSceneFieldsWithTheirDefaults) {
    Pathnet net;
    // Read before any field is set, so these are the values a scene gets when it leaves the fields
    // out.
    EXPECT_EQ(net.pathfindFrameLimit, 250);
    EXPECT_EQ(net.nodeSize, 15.0f);
    EXPECT_EQ(net.arrowSize, 10.0f);
    EXPECT_EQ(net.nodeColor, eng::Color(0.050980393f, 0.6117647f, 0.9254902f, 1.0f));
    EXPECT_EQ(Read(net, "pathfindFrameLimit", 40), "");
    EXPECT_EQ(Read(net, "nodeColor", nlohmann::json::array({1, 0, 0, 1})), "");
    // Whole numbers must be accepted for float fields, since a scene file may hold 3 rather than
    // 3.0.
    EXPECT_EQ(Read(net, "nodeSize", 3), "");
    EXPECT_EQ(Read(net, "arrowSize", 2), "");
    EXPECT_EQ(Read(net, "editorNodeCounter", 12), "");
    EXPECT_EQ(net.pathfindFrameLimit, 40);
    EXPECT_EQ(net.nodeColor, eng::Color(1, 0, 0, 1));
    // A value of the wrong kind gives an error text and leaves the 40 read earlier in place.
    EXPECT_NE(Read(net, "pathfindFrameLimit", "many"), "");
    EXPECT_EQ(net.pathfindFrameLimit, 40);

    PathnetNode node;
    // -1 marks a node without an ID; the graph build reports such a node and leaves it out.
    EXPECT_EQ(node.nodeID, -1);
    EXPECT_EQ(Read(node, "nodeID", 17), "");
    EXPECT_EQ(node.nodeID, 17);
    // The setter is reached by its name through the registry, and must change the same field that
    // the scene value filled.
    EXPECT_TRUE(eng::TypeRegistry::Call(node, "SetNodeID", 23));
    EXPECT_EQ(node.nodeID, 23);
}

TEST_F(GpsTypes, ComponentsAreCreatedByTheirTypeNames) {
    eng::GameObject* o = eng::GameObject::Create("Road");
    // The cast checks the concrete type behind the returned pointer, and a null result fails it as
    // well.
    EXPECT_NE(dynamic_cast<Pathnet*>(o->AddComponent("Pathnet")), nullptr);
    EXPECT_NE(dynamic_cast<PathnetNode*>(o->AddComponent("PathnetNode")), nullptr);
    EXPECT_NE(dynamic_cast<PathnetConnection*>(o->AddComponent("PathnetConnection")), nullptr);
}

}  // namespace
}  // namespace trayek

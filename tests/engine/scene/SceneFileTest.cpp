// Scene files: every field kind written and read back unchanged, the format's shapes and
// defaults, and bad files that each give one error line and load nothing.
#include <gtest/gtest.h>

#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneReader.h"
#include "engine/scene/SceneWriter.h"
#include "tests/common/HeadlessWorld.h"
#include "tests/engine/scene/SceneTestTypes.h"

using namespace eng;
using namespace scenetest;
using nlohmann::json;

namespace {

class SceneFileTest : public eng::testing::HeadlessWorldTest {
  protected:
    void SetUp() override {
        RegisterTypes();
        Counters::Reset();
        // Scene files refer to assets by name, so the clip and the template must be in the asset
        // store before any scene that names "horn" or "Cone" is read.
        clip = std::make_shared<TestClip>();
        clip->SetName("horn");
        world.engine().assets().Add(clip);
        prefab = Template::FromJson(
            json::parse(R"({"format": 1, "name": "Cone", "objects": [{"id": 1, "name": "Cone"}]})"),
            "Cone");
        ASSERT_TRUE(prefab);
        world.engine().assets().Add(prefab);
    }

    // A scene with a value of every kind, references inside it, to a kept object outside it, and
    // to nothing.
    void BuildEveryKind(Scene& s) {
        // The result is Bus > Door > Wheel with Sign as a second root. The order is relied on: the
        // tests index written objects as 0 to 3 in this sequence.
        GameObject* bus = GameObject::Create("Bus", &s);
        bus->SetTag("Player");
        bus->SetLayer(8);
        bus->transform().SetLocalPosition({1.5f, 2.0f, -3.25f});
        bus->transform().SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
        bus->transform().SetLocalScale({1.0f, 2.0f, 0.5f});
        GameObject* door = GameObject::Create("Door", &s);
        door->transform().SetParent(&bus->transform(), false);
        door->transform().SetLocalPosition({0.1f, 0.2f, 0.3f});
        GameObject* wheel = GameObject::Create("Wheel", &s);
        wheel->transform().SetParent(&door->transform(), false);
        // Inactive here and a disabled component below: the two flags are stored separately, one
        // on the object and one on the component.
        wheel->SetActive(false);
        Probe* probe = door->AddComponent<Probe>();
        probe->value = 7;
        Probe* spare = wheel->AddComponent<Probe>();
        spare->SetEnabled(false);
        GameObject* sign = GameObject::Create("Sign", &s);
        sign->transform().SetLocalRotation(math::Euler(0.0f, 270.0f, 0.0f));

        Kinds* k = bus->AddComponent<Kinds>();
        k->flag = true;
        k->count = -42;
        // Neither 0.1f nor 1.0 / 3.0 has an exact binary form, so they come back unchanged only if
        // enough digits are written for their own type.
        k->speed = 0.1f;
        k->precise = 1.0 / 3.0;
        // The quotes must be escaped in the file and restored on reading.
        k->label = "Kota Satu \"utara\"";
        k->side = Side::Right;
        k->grade = Grade::High;
        k->size = {3.5f, -1.0f};
        k->offset = {0.25f, 1e-7f, 12345.678f};
        k->tint = {1.0f, 0.5f, 0.25f, 0.75f};
        k->turn = math::Euler(0.0f, 90.0f, 45.0f);
        k->counts = {1, 2, 3};
        k->weights = {0.5f, 0.3f};
        k->words = {"Satu", "Dua"};
        k->points = {{1, 2, 3}, {4, 5, 6}};
        k->sides = {Side::Right, Side::Left};
        // References point down to a grandchild, to a transform and to components, so ids have to
        // be resolved across the whole tree and not just within one object.
        k->target = wheel;
        k->pivot = &door->transform();
        k->probe = probe;
        k->listener = probe;
        k->watched = Ref<Probe>(probe);
        // One reference inside the scene, one null and one to an object outside it. The null must
        // keep its place in the array, or keeper would move from index 2.
        k->targets = {door, nullptr, keeper};
        k->pivots = {&wheel->transform()};
        k->probes = {probe, spare};
        k->clip = clip;
        k->prefab = prefab;
        k->prefabs = {prefab, nullptr};
        // Records hold references too, so ids must also be resolved inside the elements of a list
        // of structures.
        k->stops = {{"Halte A", 1.5f, door}, {"Halte B", 0.0f, nullptr}};
    }

    // Set by a test before its builder runs, because BuildEveryKind copies the pointer into
    // targets. It lives outside the scene being written.
    GameObject* keeper = nullptr;
    std::shared_ptr<TestClip> clip;
    std::shared_ptr<Template> prefab;
};

TEST_F(SceneFileTest, EveryFieldKindRoundTripsWriteReadWriteToTheSameJson) {
    keeper = world.Create("Keeper");
    DontDestroyOnLoad(keeper);
    // The builder only runs in LoadNow below, and by then keeper is set.
    world.scenes().RegisterBuilder("Original", [&](Scene& s) { BuildEveryKind(s); });
    Scene* original = world.scenes().LoadNow("Original", LoadSceneMode::Additive);
    ASSERT_TRUE(original);

    // Write, load under a second name, write again: a value that is lost or changed on either side
    // makes the two texts differ.
    auto first = SceneWriter().WriteScene(*original);
    ASSERT_TRUE(first);
    (*first)["name"] = "Copy";
    world.WriteScene("Copy", *first);
    Scene* copy = world.scenes().LoadNow("Copy", LoadSceneMode::Additive);
    ASSERT_TRUE(copy);
    auto second = SceneWriter().WriteScene(*copy);
    ASSERT_TRUE(second);
    // Only the objects are compared, since the scene names differ on purpose. Ids are part of the
    // text, so the copy must also be numbered like the original.
    EXPECT_EQ((*first)["objects"].dump(1), (*second)["objects"].dump(1));
    EXPECT_EQ(world.ErrorCount(), 0);

    // The copy's references point into the copy, except the one that left the scene.
    GameObject* bus = copy->rootObjects().at(0);
    Kinds* k = bus->GetComponent<Kinds>();
    ASSERT_TRUE(k);
    Transform* door = bus->transform().Find("Door");
    Transform* wheel = bus->transform().Find("Door/Wheel");
    ASSERT_TRUE(door && wheel);
    EXPECT_EQ(k->target, &wheel->gameObject());
    EXPECT_EQ(k->pivot, door);
    EXPECT_EQ(k->probe, door->gameObject().GetComponent<Probe>());
    EXPECT_EQ(k->watched.get(), k->probe);
    // Converted to the interface first, because a base class pointer can have a different address
    // from the Probe itself.
    EXPECT_EQ(k->listener, static_cast<Listener*>(k->probe));
    ASSERT_EQ(k->targets.size(), 3u);
    EXPECT_EQ(k->targets[0], &door->gameObject());
    EXPECT_EQ(k->targets[1], nullptr);
    // An outside reference finds the same living object again, not a copy of it.
    EXPECT_EQ(k->targets[2], keeper);
    EXPECT_EQ(k->probes.at(1), wheel->gameObject().GetComponent<Probe>());
    EXPECT_FALSE(k->probes.at(1)->enabled());
    EXPECT_FALSE(wheel->gameObject().activeSelf());
    EXPECT_EQ(k->stops.at(0).marker, &door->gameObject());
    // These compare shared pointers, so the copy must hold the very asset from the store and not
    // an equal one.
    EXPECT_EQ(k->clip, clip);
    EXPECT_EQ(k->prefabs.at(0), prefab);
    EXPECT_EQ(k->prefabs.at(1), nullptr);
    EXPECT_FLOAT_EQ(k->speed, 0.1f);
    EXPECT_DOUBLE_EQ(k->precise, 1.0 / 3.0);
    EXPECT_EQ(k->label, "Kota Satu \"utara\"");
    EXPECT_EQ(bus->tag(), "Player");
    EXPECT_EQ(bus->layer(), 8);
    EXPECT_EQ(bus->scene(), copy);
}

TEST_F(SceneFileTest, WrittenValuesTakeTheDocumentedShapes) {
    keeper = world.Create("Keeper");
    world.scenes().RegisterBuilder("Original", [&](Scene& s) { BuildEveryKind(s); });
    // Additive, because keeper is not marked to survive a scene change here and must still exist
    // when the scene is written.
    Scene* s = world.scenes().LoadNow("Original", LoadSceneMode::Additive);
    ASSERT_TRUE(s);
    auto doc = SceneWriter().WriteScene(*s);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["format"], 1);
    EXPECT_EQ((*doc)["name"], "Original");
    const json& objects = (*doc)["objects"];
    // Parent before child, depth first: Bus, Door, Wheel, then the second root.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0]["name"], "Bus");
    // Children name their parent by id, and a parent comes before its children, so a parent is
    // already known when the child is read.
    EXPECT_EQ(objects[1]["parent"], objects[0]["id"]);
    EXPECT_EQ(objects[2]["parent"], objects[1]["id"]);
    EXPECT_EQ(objects[2]["active"], false);
    EXPECT_FALSE(objects[3].contains("parent"));
    EXPECT_EQ(objects[0]["position"], json::parse("[1.5, 2.0, -3.25]"));
    EXPECT_EQ(objects[0]["scale"], json::parse("[1.0, 2.0, 0.5]"));
    EXPECT_EQ(objects[0]["rotation"].size(), 4u);   // x, y, z, w
    EXPECT_FALSE(objects[1].contains("rotation"));  // defaults are left out

    const json& f = objects[0]["components"][0]["fields"];
    EXPECT_EQ(objects[0]["components"][0]["type"], "Kinds");
    EXPECT_EQ(f["side"], "Right");
    // Compare side above: one enum is written by name and the other as its number.
    EXPECT_EQ(f["grade"], 2);
    EXPECT_EQ(f["sides"], json::parse(R"(["Right", "Left"])"));
    EXPECT_EQ(f["tint"].size(), 4u);
    EXPECT_EQ(f["turn"].size(), 4u);
    EXPECT_EQ(f["target"], objects[2]["id"]);
    // A transform has no id of its own in the file; a reference to it is written as the id of its
    // object, here Door. References to components use the component's id instead.
    EXPECT_EQ(f["pivot"], objects[1]["id"]);
    EXPECT_EQ(f["probe"], objects[1]["components"][0]["id"]);
    EXPECT_EQ(f["listener"], objects[1]["components"][0]["id"]);
    EXPECT_EQ(f["targets"][1], nullptr);
    // An object outside the written set has no id in the file, so it is written as {"external":
    // instance id}. That number only means something while the object is alive.
    EXPECT_EQ(f["targets"][2], json({{"external", keeper->GetInstanceID()}}));
    EXPECT_EQ(f["clip"], "horn");
    EXPECT_EQ(f["prefab"], "Cone");
    EXPECT_EQ(f["stops"][0]["label"], "Halte A");
    EXPECT_EQ(objects[2]["components"][0]["enabled"], false);

    // With keepExternal off, references leaving the set are written as null.
    auto closed = SceneWriter({.keepExternal = false}).WriteScene(*s);
    ASSERT_TRUE(closed);
    EXPECT_EQ((*closed)["objects"][0]["components"][0]["fields"]["targets"][2], nullptr);
    // Turning external references off leaves those inside the scene as they were.
    EXPECT_EQ((*closed)["objects"][0]["components"][0]["fields"]["target"], objects[2]["id"]);
}

TEST_F(SceneFileTest, ReaderTakesEulerDefaultsShortColoursEnumIntegersAndNullReferences) {
    world.WriteSceneText("Shapes", R"({"format": 1, "objects": [
        {"id": 10, "name": "Root", "euler": [0, 90, 0],
         "components": [{"type": "Kinds", "fields": {
            "side": 1, "tint": [0.5, 0.5, 0.5], "target": null, "probe": 0, "turn": [0, 0, 2, 0],
            "grade": 1, "targets": [], "prefab": null}}]},
        {"id": 11, "parent": 10, "position": [0, 0, 2]}]})");
    // The file leaves out scene name, tag, active flag and component ids, and has one object
    // without a name, so loading it without an error shows that all of these are optional.
    Scene* s = world.scenes().LoadNow("Shapes", LoadSceneMode::Additive);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->rootCount(), 1);
    GameObject* root = s->rootObjects()[0];
    EXPECT_EQ(root->tag(), "Untagged");
    EXPECT_TRUE(root->activeSelf());
    // Yaw 90 turns forward towards +x: the child two metres ahead sits at x = 2.
    Transform* child = root->transform().GetChild(0);
    // The second object has parent 10, which is why the scene has one root although the file lists
    // two objects.
    ASSERT_TRUE(child);
    EXPECT_EQ(child->gameObject().name(), "GameObject");
    EXPECT_NEAR(child->position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(child->position().z, 0.0f, 1e-5f);
    Kinds* k = root->GetComponent<Kinds>();
    ASSERT_TRUE(k);
    // Side is written by name but is read from its number too; here 1 gives Right.
    EXPECT_EQ(k->side, Side::Right);
    EXPECT_EQ(k->grade, Grade::Mid);
    // Three numbers are a colour without alpha, which is taken as 1.
    EXPECT_FLOAT_EQ(k->tint.a, 1.0f);
    EXPECT_EQ(k->target, nullptr);
    // The id 0 stands for no reference, just like null.
    EXPECT_EQ(k->probe, nullptr);
    // The file's [0, 0, 2, 0] has length 2. A rotation that is not of unit length would also scale
    // what it turns, so the reader brings it to length 1.
    EXPECT_NEAR(glm::length(k->turn), 1.0f, 1e-6f);  // normalised
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(SceneFileTest, ComponentsWakeAfterEveryReferenceIsSet) {
    world.WriteSceneText("Order", R"({"format": 1, "objects": [
        {"id": 1, "name": "Early", "components": [{"type": "Kinds", "fields": {"target": 3, "probe": 4}}]},
        {"id": 3, "name": "Late", "components": [{"type": "Probe", "id": 4}]}]})");
    // Kinds refers to object 3 and component 4, both further down in the file. A loader that woke
    // each component as it made it would wake Kinds with empty references.
    ASSERT_TRUE(world.scenes().LoadNow("Order", LoadSceneMode::Additive));
    // Both components have woken by the time LoadNow returns, with no frame in between.
    EXPECT_EQ(Counters::awake, 2);
    EXPECT_EQ(Counters::awakeWithReference, 1);  // Kinds saw its reference to a later object
    EXPECT_EQ(Counters::start, 0);               // Start waits for the frame
    world.StepFrames(1);
    EXPECT_EQ(Counters::start, 2);
}

TEST_F(SceneFileTest, WritingAnUnregisteredComponentIsOneErrorAndNoDocument) {
    GameObject* o = world.Create("Odd");
    o->AddComponent<Unregistered>();
    auto doc = SceneWriter().WriteHierarchy(*o);
    // The writer gives no document at all instead of one with the component left out, so data
    // cannot be dropped unnoticed.
    EXPECT_FALSE(doc);
    ASSERT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("object \"Odd\""));
    EXPECT_TRUE(world.Logged("not registered"));
}

TEST_F(SceneFileTest, RegisteredMethodsAreCalledByNameWithEachArgumentKind) {
    world.WriteSceneText("Calls", R"({"format": 1, "objects": [
        {"id": 1, "name": "Bus", "components": [{"type": "Kinds"}, {"type": "Probe"}]}]})");
    ASSERT_TRUE(world.scenes().LoadNow("Calls", LoadSceneMode::Additive));
    GameObject* bus = GameObject::Find("Bus");
    ASSERT_TRUE(bus);
    Kinds* k = bus->GetComponent<Kinds>();
    struct Case {
        const char* method;
        MethodArg arg;
        // Runs after the call and captures k by reference, so it sees the state the call left
        // behind.
        std::function<bool()> check;
    };
    // The cases share one component and run in order. Each expected value differs from the one
    // before, so a call that did nothing would fail its check. Arguments are converted to the
    // parameter's type: "12" becomes 12, the integer 4 becomes 4.0 and 5 becomes "5".
    const std::vector<Case> cases = {
        {"Honk", {}, [&] { return k->honks == 1; }},
        {"SetCount", 7, [&] { return k->count == 7; }},
        {"SetCount", 2.5f, [&] { return k->count == 2; }},  // halves round to even
        {"SetCount", std::string("12"), [&] { return k->count == 12; }},
        {"SetSpeed", 3.25f, [&] { return k->speed == 3.25f; }},
        {"SetSpeed", 4, [&] { return k->speed == 4.0f; }},
        {"SetLabel", std::string("Dua"), [&] { return k->label == "Dua"; }},
        {"SetLabel", 5, [&] { return k->label == "5"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // Probe gets the message as well, so this also shows that a component without the method
        // does not stop the call or log in its place.
        bus->SendMessage(c.method, c.arg);  // the Probe beside it has no such method: ignored
        EXPECT_TRUE(c.check());
    }
    // Call tells by its result whether the type has the method; Honk has now run twice, once in
    // the table and once here.
    EXPECT_TRUE(TypeRegistry::Call(*k, "Honk"));
    EXPECT_EQ(k->honks, 2);
    EXPECT_FALSE(TypeRegistry::Call(*k, "NoSuchMethod"));
    const MethodInfo* m = TypeRegistry::Get().Find("Kinds")->FindMethod("SetLabel");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->arg, ArgKind::String);
}

// ---------------------------------------------------------------- bad files

struct BadFile {
    // Also the name of the test case, and the key by which TextOf picks the text when none is
    // given.
    const char* label;
    // Left empty when TextOf is to build it, either from BusFile or because it is too long to
    // spell out.
    const char* text;
    const char* object;  // empty: the error is at the top level
    // Left empty when the error names no field; the check for it is then skipped.
    const char* field;
    // A part of the message that must appear in the error line.
    const char* what;
};

// GoogleTest finds this by argument type and prints the label for a failing case instead of the
// bytes of the structure.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.label;
}

// A kept object first (created, then rolled back when the bus fails), then the faulty bus.
std::string BusFile(const std::string& busFields, const std::string& kindsFields) {
    // Ids in use: 1 and 3 are objects, 2, 4 and 5 are components. busFields is placed after the
    // name and must start with its own comma, while kindsFields goes into an empty object and must
    // not. The bad reference cases depend on these numbers: 99 is unused, 1 is an object and no
    // component, and 5 is an Other, not a Probe.
    return R"({"format": 1, "name": "Bad", "objects": [
        {"id": 1, "name": "Keeper", "components": [{"type": "Probe", "id": 2}, {"type": "Other", "id": 5}]},
        {"id": 3, "name": "Bus")" +
           busFields + R"(, "components": [{"type": "Kinds", "id": 4, "fields": {)" + kindsFields +
           "}}]}]}";
}

// Column 111 in the nesting cases: the text before the first bracket takes 11 columns and the top
// object is level 1, so the bracket in column 12 opens level 2 and the one in column 111 opens
// level 101, the first beyond the limit.
const BadFile kBadFiles[] = {
    {"SyntaxError",
     R"({"format": 1, "name": "Bad", "objects": [{"id": 1, "name": "Bus", "position": [0, 0, ]}]})",
     "Bus", "position", "parse error"},
    {"UnknownType",
     R"({"format": 1, "objects": [{"id": 1, "name": "Bus", "components": [{"type": "Nope"}]}]})",
     "Bus", "components[0].type", "unknown type \"Nope\""},
    {"UnknownField", "", "Bus", "Kinds.cuont", "unknown field"},
    {"DanglingObjectReference", "", "Bus", "Kinds.target", "dangling reference 99"},
    {"DanglingComponentReference", "", "Bus", "Kinds.probe", "dangling reference 1"},
    {"ReferenceOfTheWrongType", "", "Bus", "Kinds.probe", "wrong type"},
    {"ReferenceWithoutTheInterface", "", "Bus", "Kinds.listener", "wrong type"},
    {"WrongValueType", "", "Bus", "Kinds.count", "expected an integer"},
    {"WrongVectorLength", "", "Bus", "Kinds.offset", "expected an array of 3 numbers"},
    {"WrongArrayElement", "", "Bus", "Kinds.counts", "expected an integer"},
    {"UnknownRecordField", "", "Bus", "Kinds.stops", "unknown field \"lable\""},
    {"UnknownAsset", "", "Bus", "Kinds.clip", "unknown asset \"nope\""},
    {"UnknownEnumName", "", "Bus", "Kinds.side", "unknown value \"Up\""},
    {"BadExternalReference", "", "Bus", "Kinds.target", "expected a reference id"},
    {"DuplicateId", "", "Bus", "id", "duplicate id 1"},
    {"MissingParent", "", "Bus", "parent", "missing parent 7"},
    {"UnknownObjectField", "", "Bus", "colour", "unknown field"},
    {"WrongTransformValue", "", "Bus", "rotation", "expected an array of 4 numbers"},
    {"WrongHeaderValue", "", "Bus", "active", "expected true or false"},
    {"UnsupportedFormat", R"({"format": 2, "objects": []})", "", "format", "unsupported version 2"},
    {"ObjectsNotAnArray", R"({"format": 1, "objects": {}})", "", "objects", "expected an array"},
    // Nesting that would overflow the stack when copied or printed, refused before it is built.
    {"DeepFormatValue", "", "", "format", "nested deeper than 100 levels at line 1, column 111"},
    {"DeepFieldValue", "", "Bus", "counts", "nested deeper than 100 levels"},
    {"DeepAndBroken", "", "", "format", "nested deeper than 100 levels"},
    {"NestedJustTooDeep", "", "", "format", "nested deeper than 100 levels at line 1, column 111"},
    {"TooLarge", "", "", "", "more than the limit of 67108864"},
};

// Nested(2) gives [[1]]. The text is made by repetition, not recursion, so depths of 100000 cost
// only memory.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

std::string TextOf(const BadFile& b) {
    const std::string label = b.label;
    // A text given in the table wins over the label.
    if (*b.text) return b.text;
    if (label == "UnknownField") return BusFile("", R"("cuont": 1)");
    if (label == "DanglingObjectReference") return BusFile("", R"("count": 1, "target": 99)");
    if (label == "DanglingComponentReference") return BusFile("", R"("probe": 1)");
    // Component 5 exists, so this is not a dangling reference: it is found and then refused for
    // its type.
    if (label == "ReferenceOfTheWrongType") return BusFile("", R"("probe": 5)");
    if (label == "ReferenceWithoutTheInterface") return BusFile("", R"("listener": 5)");
    if (label == "WrongValueType") return BusFile("", R"("count": "three")");
    if (label == "WrongVectorLength") return BusFile("", R"("offset": [1, 2])");
    if (label == "WrongArrayElement") return BusFile("", R"("counts": [1, "x"])");
    if (label == "UnknownRecordField") return BusFile("", R"("stops": [{"lable": "A"}])");
    if (label == "UnknownAsset") return BusFile("", R"("clip": "nope")");
    if (label == "UnknownEnumName") return BusFile("", R"("side": "Up")");
    if (label == "BadExternalReference") return BusFile("", R"("target": {"external": "x"})");
    // Bus then has two id keys, 3 and later 1. The error expects the later one to count and to
    // clash with the Keeper's id.
    if (label == "DuplicateId") return BusFile(R"(, "id": 1)", "");
    if (label == "MissingParent") return BusFile(R"(, "parent": 7)", "");
    if (label == "UnknownObjectField") return BusFile(R"(, "colour": [1, 0, 0])", "");
    if (label == "WrongTransformValue") return BusFile(R"(, "rotation": [0, 0, 1])", "");
    if (label == "WrongHeaderValue") return BusFile(R"(, "active": "yes")", "");
    if (label == "DeepFormatValue")  // the shape of a file once found among the templates
        return R"({"format": )" + Nested(100000) + R"(, "objects": []})";
    if (label == "DeepFieldValue") return BusFile("", R"("counts": )" + Nested(70000));
    // The brackets are never closed, so the text is also a syntax error. Expecting the nesting
    // message shows that the depth is checked while reading and not after the end is reached.
    if (label == "DeepAndBroken") return R"({"format": )" + std::string(100000, '[');
    if (label == "NestedJustTooDeep") return R"({"format": )" + Nested(100) + R"(, "objects": []})";
    // One byte over the limit, and nothing but spaces, so only the size can be the reason given.
    if (label == "TooLarge") return std::string(kMaxSceneFileBytes + 1, ' ');
    // Reached when a table row has neither a text nor a branch here; without this the row would
    // quietly test an empty file.
    ADD_FAILURE() << "no text for " << label;
    return {};
}

// Takes the assets and registered types from SceneFileTest and adds one table row per test. The
// check is shared by the immediate and the asynchronous load, which must fail in the same way.
class BadSceneFileTest : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {
  protected:
    void ExpectOneErrorAndNothingLoaded(size_t objectsBefore) {
        const BadFile& b = GetParam();
        std::vector<std::string> errors = world.Errors();
        // An ASSERT, because the next line reads errors[0]. The message guards against an empty
        // list for the same reason.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        const std::string& line = errors[0];
        EXPECT_NE(line.find("Bad.json"), std::string::npos) << line;
        if (*b.object)
            EXPECT_NE(line.find("object \"" + std::string(b.object) + "\""), std::string::npos)
                << line;
        else
            EXPECT_NE(line.find("top level"), std::string::npos) << line;
        if (*b.field) {
            EXPECT_NE(line.find("field \"" + std::string(b.field) + "\""), std::string::npos)
                << line;
        }
        EXPECT_NE(line.find(b.what), std::string::npos) << line;
        // The parser's text could contain a line break, and the error must stay on one line.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // The Keeper comes before the faulty Bus in the file, so an equal count means that objects
        // already made were removed again.
        EXPECT_EQ(world.engine().objects().size(), objectsBefore);
        EXPECT_FALSE(world.scenes().IsSceneLoaded("Bad"));
        EXPECT_EQ(Counters::awake, 0);  // nothing woke, so nothing had to be told it went
        EXPECT_EQ(Counters::destroy, 0);
    }
};

TEST_P(BadSceneFileTest, GivesOneErrorLineNamingFileObjectAndFieldAndLoadsNothing) {
    world.WriteSceneText("Bad", TextOf(GetParam()));
    world.Create("Bystander");
    // Counted after the bystander is made, so the number is exactly what a failed load must leave.
    const size_t before = world.engine().objects().size();
    Scene* active = world.engine().activeScene();

    // Single mode is the harder case: a load that cleared the old scene before reading the file
    // would lose the bystander.
    EXPECT_EQ(world.scenes().LoadNow("Bad", LoadSceneMode::Single), nullptr);
    ExpectOneErrorAndNothingLoaded(before);
    EXPECT_EQ(world.engine().activeScene(), active);  // a failed single load keeps the old scene

    // The asynchronous path reports the same, once, and finishes having loaded nothing.
    world.ClearLog();
    // The first error was cleared above, so the shared check again expects exactly one.
    auto op = world.scenes().LoadAsync("Bad", LoadSceneMode::Single);
    EXPECT_TRUE(world.StepUntil([&] { return op->isDone(); }, 120));
    // Two more frames give a second report or a late object the chance to show up before the
    // count.
    world.StepFrames(2);
    ExpectOneErrorAndNothingLoaded(before);
    EXPECT_TRUE(world.Find("Bystander"));
}

// GoogleTest requires these names to be unique and made of letters and digits, so a new label must
// be as well.
INSTANTIATE_TEST_SUITE_P(Table, BadSceneFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(SceneFileTest, NestingUpToTheLimitReadsAndBracketsInsideStringsDoNotCount) {
    // The top object is one level, so 99 arrays inside it reach the limit exactly.
    std::string error;
    // The name holds 5000 opening brackets, then an escaped quote and a brace. A depth count that
    // took the escaped quote for the end of the string would go on counting in the wrong state.
    auto doc = SceneDocument::Parse(
        R"({"format": 1, "objects": [], "name": ")" + std::string(5000, '[') + R"(\"{"})",
        "strings.json", error);
    ASSERT_TRUE(doc) << error;
    nlohmann::json out;
    // One object and 99 arrays make 100 levels, which is still allowed; one array more is refused
    // below.
    EXPECT_TRUE(SceneDocument::ParseJson(R"({"a": )" + Nested(99) + "}", "deep.json", out, error))
        << error;
    EXPECT_FALSE(
        SceneDocument::ParseJson(R"({"a": )" + Nested(100) + "}", "deep.json", out, error));
    // out held the result of the parse before, so a refused text must clear it and not leave the
    // old value in place.
    EXPECT_TRUE(out.is_null());
}

TEST_F(SceneFileTest, SyntaxErrorNamesTheComponentFieldItIsIn) {
    std::string error;
    // The number 1.2.3 breaks off in the middle of the fields, before any document exists, so
    // object and field have to be worked out from the text read so far.
    auto doc = SceneDocument::Parse(R"({"format": 1, "objects": [
        {"id": 1, "name": "Halte", "components": [{"type": "Kinds", "fields": {"speed": 1.2.3}}]}]})",
                                    "inline.json", error);
    EXPECT_FALSE(doc);
    EXPECT_NE(error.find("inline.json: object \"Halte\", field \"speed\""), std::string::npos)
        << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

}  // namespace

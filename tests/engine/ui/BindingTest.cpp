// Bindings written in scene files: a button's click and a pointer trigger's press and release
// call methods by name on the target's components; broken bindings report themselves.
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using uitest::Klakson;
using uitest::UiTest;

namespace {

// Loads scene text through the scene manager, drives it with simulated pointers and checks which
// methods the file's bindings reached. The two click tests share this one scene: GameController
// holds the Klakson that receives the calls, and the controls under Canvas hold the bindings,
// which point at objects by id. A scene has to be written under a name before it can be loaded by
// that name. The last test loads no scene and checks the type registry that the component, field
// and method names are looked up in.
const char* kHud = R"({"format": 1, "name": "Hud", "objects": [
  {"id": 1, "name": "GameController", "components": [{"type": "Klakson"}]},
  {"id": 2, "name": "Canvas", "components": [
     {"type": "RectTransform"},
     {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 2}}]},
  {"id": 3, "name": "ButtonHorn", "parent": 2, "components": [
     {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                          "anchoredPosition": [-20, 20], "sizeDelta": [120, 80]}},
     {"type": "Image", "fields": {"color": [0.9, 0.9, 0.9, 1]}},
     {"type": "Button", "fields": {"onClick": {"calls": [
        {"target": 1, "method": "TombolHorn"},
        {"target": 1, "method": "Say", "arg": "string", "stringArg": "tin tin"},
        {"target": 4, "component": "Text", "method": "SetText", "arg": "string", "stringArg": "DITEKAN"}]}}}]},
  {"id": 4, "name": "Label", "parent": 3, "components": [
     {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
     {"type": "Text", "fields": {"text": "HORN", "fontSize": 24, "alignment": "MiddleCenter", "raycastTarget": false}}]},
  {"id": 5, "name": "Gas", "parent": 2, "components": [
     {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                          "anchoredPosition": [20, 20], "sizeDelta": [100, 160]}},
     {"type": "Image"},
     {"type": "PointerEventTrigger", "fields": {"triggers": [
        {"eventID": "PointerDown", "calls": [{"target": 1, "method": "VehicleAccel", "arg": "float", "floatArg": 1}]},
        {"eventID": "PointerUp", "calls": [{"target": 1, "method": "VehicleAccel", "arg": "float", "floatArg": 0}]}]}}]},
  {"id": 6, "name": "Broken", "parent": 2, "components": [
     {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                          "sizeDelta": [100, 50]}},
     {"type": "Image"},
     {"type": "Button", "fields": {"onClick": {"calls": [{"target": 1, "method": "TombolTidakAda"},
                                                        {"target": null, "method": "TombolHorn"}]}}}]}
]})";

// One tap runs the three calls listed on ButtonHorn: one without an argument, one with a string,
// and one that names the Text component of another object. The counter shows that a tap fires the
// click once, not once for the press and again for the release.
TEST_F(UiTest, AClickInvokesAMethodBoundByNameInTheSceneFile) {
    world.WriteSceneText("Hud", kHud);
    Scene* hud = world.scenes().LoadNow("Hud", LoadSceneMode::Additive);
    ASSERT_TRUE(hud) << (world.Errors().empty() ? "" : world.Errors()[0]);
    Klakson* k = world.Find("GameController")->GetComponent<Klakson>();
    Text* label = world.Find("Label")->GetComponent<Text>();
    ASSERT_TRUE(k && label);
    world.StepFrames(1);

    // Matching the height on a 1280×720 screen: the button's lower-right corner is 20, 20 in.
    Tap({1200, 60});
    EXPECT_EQ(k->horns, 1);
    EXPECT_EQ(k->said, "tin tin");
    EXPECT_EQ(label->text, "DITEKAN");
    EXPECT_EQ(world.ErrorCount(), 0);

    // Twice the height: everything is twice as big and as far from the corner.
    input().SetScreenSize(2560, 1440);
    // With matchWidthOrHeight at 1 the scale is screen height over reference height, 1440 / 720 =
    // 2. The button spanned 1140 to 1260 by 20 to 100 and now spans 2280 to 2520 by 40 to 200, so
    // its middle moves from 1200, 60 to 2400, 120.
    world.StepFrames(1);
    Tap({2400, 120});
    EXPECT_EQ(k->horns, 2);
    Tap({1200, 60});  // where the button used to be
    EXPECT_EQ(k->horns, 2);

    // Press and release of a pedal bound in the file.
    Down(0, {100, 200});
    // The pedal spans 40 to 240 by 40 to 360 at scale 2, so 100, 200 hits it. At scale 1 it would
    // end at y = 180 and the press would miss.
    EXPECT_FLOAT_EQ(k->accel, 1.0f);
    Up(0);
    EXPECT_FLOAT_EQ(k->accel, 0.0f);
}

// A binding that cannot be resolved does not stop the scene from loading; it is reported when the
// event fires.
TEST_F(UiTest, BrokenBindingsLogOneLineEachAndTheRestStillRun) {
    world.WriteSceneText("Hud", kHud);
    ASSERT_TRUE(world.scenes().LoadNow("Hud", LoadSceneMode::Additive));
    // Clearing after the load makes the count of two below belong to the tap alone.
    world.ClearLog();
    Button* broken = world.Find("Broken")->GetComponent<Button>();
    int listened = 0;
    // This listener sits on the same event as the two broken calls, so it shows that their failure
    // does not cut the event short.
    broken->onClick.AddListener([&] { ++listened; });
    Tap({640, 700});
    EXPECT_EQ(listened, 1);
    ASSERT_EQ(world.ErrorCount(), 2);
    EXPECT_TRUE(
        world.Logged("onClick of \"Broken\": no component of \"GameController\" has a method "
                     "\"TombolTidakAda\""));
    EXPECT_TRUE(
        world.Logged("onClick of \"Broken\": the binding to \"TombolHorn\" has no target object"));
}

// Unlike a missing method, an unknown event name is refused while loading: the load returns null,
// one error names both the value and the object, and Pedal is not left behind half made.
TEST_F(UiTest, ABadFieldInAUiComponentLoadsNothingAndNamesTheField) {
    world.WriteSceneText("Bad", R"({"format": 1, "objects": [
      {"id": 1, "name": "Pedal", "components": [
        {"type": "PointerEventTrigger", "fields": {"triggers": [{"eventID": "PointerWiggle", "calls": []}]}}]}]})");
    EXPECT_FALSE(world.scenes().LoadNow("Bad", LoadSceneMode::Additive));
    ASSERT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("PointerWiggle"));
    EXPECT_TRUE(world.Logged("\"Pedal\""));
    EXPECT_EQ(world.Find("Pedal"), nullptr);
}

TEST(UiTypes, AreRegisteredByTheNamesSceneFilesUse) {
    RegisterUiTypes();
    RegisterUiTypes();  // a second call changes nothing
    const TypeRegistry& r = TypeRegistry::Get();
    for (const char* name : {"RectTransform", "Canvas", "CanvasGroup", "Image", "RawImage", "Text",
                             "Button", "Slider", "Toggle", "PointerEventTrigger"})
        EXPECT_NE(r.Find(name), nullptr) << name;
    const TypeInfo* image = r.Find("Image");
    // Field lookup also finds what a base type declares, which lets a scene file set inherited
    // fields directly on the component.
    EXPECT_NE(image->FindField("color"), nullptr);  // from Graphic
    EXPECT_NE(image->FindField("fillAmount"), nullptr);
    EXPECT_EQ(r.Find("Button")->FindField("onClick")->kind, "struct");
    EXPECT_NE(r.Find("Button")->FindField("interactable"), nullptr);  // from Selectable
    EXPECT_NE(r.Find("Text")->FindMethod("SetText"), nullptr);
    // Graphic is in the registry, since the lookup result is dereferenced here, but without a
    // factory it cannot be created by name.
    EXPECT_EQ(r.Find("Graphic")->factory, nullptr);  // abstract
}

}  // namespace

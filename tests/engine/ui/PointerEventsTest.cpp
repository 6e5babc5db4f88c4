// Pointers turned into events: the pointer-over test, drags reaching a pointer-event trigger,
// clicks on buttons, sliders and toggles, and several fingers at once.
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using uitest::Klakson;
using uitest::UiTest;

namespace {

// Drives touches and the mouse through a live UI world and checks which control reacts. Each test
// gets a fresh canvas, places controls on it, then feeds input: either straight into input()
// followed by StepFrames, which lets the UI process it, or through the Down, MoveTo, Up and Tap
// helpers. Results are read back from the controls, from listeners that record into locals, and
// from a Klakson component whose counters change when a control's named call reaches it. Hits
// depend on the boxes' positions, so moving a control means moving the points used against it.
class PointerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    Canvas* canvas = nullptr;
};

TEST_F(PointerTest, PointerOverAControlForEachTouchAndTheMouse) {
    auto* horn = MakeBox<UiImage>("Horn", &canvas->gameObject(), {1200, 100}, {100, 100});
    horn->gameObject().AddComponent<Button>();
    // The horn covers 1150..1250 by 50..150, so touch 1 is on it and touch 2 is well clear.
    input().TouchDown(1, {1200, 100});
    input().TouchDown(2, {400, 400});
    world.StepFrames(1);
    EXPECT_TRUE(ui->IsPointerOverGameObject(1));
    EXPECT_FALSE(ui->IsPointerOverGameObject(2));
    EXPECT_FALSE(ui->IsPointerOverGameObject(0));  // no touch 0: the mouse, which is at 0,0
    EXPECT_FALSE(ui->IsPointerOverGameObject(7));

    input().SetMousePosition({1180, 80});  // hovering, no button down
    world.StepFrames(1);
    EXPECT_TRUE(ui->IsPointerOverGameObject(0));
    EXPECT_TRUE(ui->IsPointerOverGameObject(kMousePointerId));

    // The mouse still rests on the horn at 1180, 80, so a false answer for pointer 0 can only come
    // from the touch taking its place.
    input().TouchDown(0, {600, 600});  // touch 0 now stands for pointer 0
    world.StepFrames(1);
    EXPECT_FALSE(ui->IsPointerOverGameObject(0));

    // Graphics that let pointers through do not count.
    horn->raycastTarget = false;
    world.StepFrames(1);
    EXPECT_FALSE(ui->IsPointerOverGameObject(1));
    horn->raycastTarget = true;
    // raycastTarget is back on by now, so the group alone has to hide the horn from touch 1.
    horn->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    world.StepFrames(1);
    EXPECT_FALSE(ui->IsPointerOverGameObject(1));
    EXPECT_EQ(UiSystem::Current(), ui);
}

TEST_F(PointerTest, DragEventsReachAPointerTrigger) {
    auto* wheel = MakeBox<UiImage>("Setir", &canvas->gameObject(), {300, 300}, {200, 200});
    auto* trigger = wheel->gameObject().AddComponent<PointerEventTrigger>();
    std::vector<std::string> seen;
    std::vector<PointerEventData> data;
    // Builds a listener that logs a name and a copy of the event. The inner lambda copies what and
    // use, because these parameters are gone once record returns, while seen and data are held by
    // reference and outlive it.
    auto record = [&](const char* what, bool use) {
        return [&, what, use](PointerEventData& e) {
            seen.push_back(what);
            // Copied before Use(), so the stored event shows the state in which it arrived.
            data.push_back(e);
            if (use) e.Use();
        };
    };
    trigger->AddListener(PointerEventType::PointerDown, record("down", true));
    trigger->AddListener(PointerEventType::Drag, record("drag", false));
    trigger->AddListener(PointerEventType::EndDrag, record("end", false));
    // The id is kept so that this listener alone can be removed further down.
    int up = trigger->AddListener(PointerEventType::PointerUp, record("up", false));
    // A second listener of the same event sees that the first one used it.
    bool sawUsed = false;
    // Must be added after the recording listener: it relies on running second, when Use() has
    // already been called.
    trigger->AddListener(PointerEventType::PointerDown,
                         [&](PointerEventData& e) { sawUsed = e.used; });

    Down(0, {300, 300});
    ASSERT_EQ(seen, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(sawUsed);
    EXPECT_EQ(data[0].pointerId, 0);
    EXPECT_EQ(data[0].position, Vec2(300, 300));
    MoveTo(0, {304, 300});  // under the drag threshold
    EXPECT_EQ(seen.size(), 1u);
    MoveTo(0, {320, 290});
    MoveTo(0, {340, 270});
    ASSERT_EQ(seen, (std::vector<std::string>{"down", "drag", "drag"}));
    EXPECT_EQ(data[1].position, Vec2(320, 290));
    // The delta is counted from the previous position, not from the press: 320 - 304 = 16 and 290
    // - 300 = -10. The small move that sent no event still moved that starting point.
    EXPECT_EQ(data[1].delta, Vec2(16, -10));
    EXPECT_EQ(data[1].pressPosition, Vec2(300, 300));
    EXPECT_TRUE(data[1].dragging);
    EXPECT_EQ(data[2].delta, Vec2(20, -20));
    world.StepFrames(3);  // holding still sends no drags
    EXPECT_EQ(seen.size(), 3u);
    // The drag goes on wherever the finger goes, even off the wheel.
    MoveTo(0, {900, 600});
    EXPECT_EQ(seen.back(), "drag");
    Up(0);
    // On release after a drag, up comes before end.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "drag", "drag", "drag", "up", "end"}));
    EXPECT_EQ(data.back().position, Vec2(900, 600));

    // A tap without a drag ends with up but no end of drag (the wheel stays held).
    seen.clear();
    trigger->RemoveListener(up);
    Tap({310, 310});
    // With the up listener gone, "down" standing alone shows that the tap sent neither a drag nor
    // an end.
    EXPECT_EQ(seen, (std::vector<std::string>{"down"}));
    // No listener was added for clicks, so the trigger does not claim them.
    EXPECT_FALSE(trigger->HandlesPointer(PointerEventType::PointerClick));
}

TEST_F(PointerTest, AClickNeedsTheReleaseOnTheSameButton) {
    auto* target = world.CreateWith<Klakson>("GameController");
    auto* image = MakeBox<UiImage>("ButtonHorn", &canvas->gameObject(), {640, 360}, {200, 100});
    auto* button = image->gameObject().AddComponent<Button>();
    // The click has two routes out: this named call on the target, counted in horns, and the code
    // listener below, counted in listened.
    button->onClick.calls.push_back({&target->gameObject(), "", "TombolHorn"});
    int listened = 0;
    button->onClick.AddListener([&] { ++listened; });
    // A label on top of the button passes the press to it.
    auto* label = MakeBox<Text>("Label", &image->gameObject(), {0, 0}, {100, 40});
    label->text = "HORN";

    Tap({640, 360});
    EXPECT_EQ(target->horns, 1);
    EXPECT_EQ(listened, 1);
    // The button spans 540..740 by 310..410. This press starts inside and ends outside; the one
    // after it does the reverse, and neither may count.
    Down(0, {640, 360});
    MoveTo(0, {900, 600});  // slid off the button
    Up(0);
    EXPECT_EQ(target->horns, 1);
    Down(0, {100, 100});  // pressed elsewhere, released on the button
    MoveTo(0, {640, 360});
    Up(0);
    EXPECT_EQ(target->horns, 1);

    button->interactable = false;
    Tap({640, 360});
    EXPECT_EQ(target->horns, 1);
    button->interactable = true;
    // The button's own flag is on again, so only the group can be what stops this tap.
    image->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    Tap({640, 360});
    EXPECT_EQ(target->horns, 1);
    image->gameObject().GetComponent<CanvasGroup>()->interactable = true;
    // Press() clicks without a pointer. Both counters going from 1 to 2 also shows that no blocked
    // tap reached either route.
    button->Press();
    EXPECT_EQ(target->horns, 2);
    EXPECT_EQ(listened, 2);
}

TEST_F(PointerTest, TwoFingersWorkTwoControlsAtOnce) {
    auto* gas = MakeBox<PointerEventTrigger>("Gas", &canvas->gameObject(), {1200, 100}, {100, 150});
    // The trigger has no picture of its own; the image gives the pointer something to hit.
    gas->gameObject().AddComponent<UiImage>();
    auto* brake =
        MakeBox<PointerEventTrigger>("Rem", &canvas->gameObject(), {1050, 100}, {100, 150});
    brake->gameObject().AddComponent<UiImage>();
    float accel = 0, braking = 0;
    gas->AddListener(PointerEventType::PointerDown, [&](PointerEventData&) { accel = 1; });
    gas->AddListener(PointerEventType::PointerUp, [&](PointerEventData&) { accel = 0; });
    int brakeFinger = -1;
    brake->AddListener(PointerEventType::PointerDown, [&](PointerEventData& e) {
        braking = 1;
        brakeFinger = e.pointerId;
    });
    brake->AddListener(PointerEventType::PointerUp, [&](PointerEventData&) { braking = 0; });
    Down(0, {1200, 100});
    Down(1, {1050, 100});
    EXPECT_EQ(accel, 1);
    EXPECT_EQ(braking, 1);
    EXPECT_EQ(brakeFinger, 1);
    // Lifting one finger must release only its own control, and only its pointer record goes away.
    Up(0);
    EXPECT_EQ(accel, 0);
    EXPECT_EQ(braking, 1);
    EXPECT_NE(ui->pointer(1), nullptr);
    EXPECT_EQ(ui->pointer(0), nullptr);
    Up(1);
    EXPECT_EQ(braking, 0);
}

TEST_F(PointerTest, ATapWithinOneFrameStillClicks) {
    // The platform feeds input after the frame has started; a tap can begin and end in one frame.
    auto* target = world.CreateWith<Klakson>("GameController");
    auto* button = MakeBox<Button>("B", &canvas->gameObject(), {640, 360}, {100, 100});
    button->gameObject().AddComponent<UiImage>();
    button->onClick.calls.push_back({&target->gameObject(), "", "TombolHorn"});
    // Feeds the tap from inside the frame, at the platform stage, instead of before the step as
    // the other tests do.
    struct Feeder : System {
        InputState* in = nullptr;
        bool tap = false;
        FrameStages stages() const override { return {FrameStage::PlatformEvents}; }
        void RunStage(FrameStage) override {
            // Also protects the pointer: in is not read until tap is set, and the test fills in
            // first.
            if (!tap) return;
            // Both ends of the touch arrive in one call, so the UI cannot count on finding it
            // still held.
            in->TouchDown(3, {640, 360});
            in->TouchUp(3);
            tap = false;
        }
    };
    // The engine takes ownership; the returned pointer is only for setting the feeder up.
    auto* feeder = world.engine().AddSystem(std::make_unique<Feeder>());
    feeder->in = &input();
    feeder->tap = true;
    world.StepFrames(1);
    EXPECT_EQ(target->horns, 1);
}

TEST_F(PointerTest, SlidersFollowPressAndDragAndReportTheirValue) {
    auto* target = world.CreateWith<Klakson>("GameController");
    auto* slider = MakeBox<Slider>("AirSus", &canvas->gameObject(), {640, 360}, {400, 40});
    slider->gameObject().AddComponent<UiImage>();
    // Stretched with no size change, so the area is as wide as the slider and the value runs over
    // 440..840.
    auto* area = MakeElement("Fill Area", &slider->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f},
                             {0, 0}, {0, 0});
    slider->fillRect =
        MakeElement("Fill", &area->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    slider->handleRect =
        MakeElement("Handle", &area->gameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    slider->minValue = -2;
    slider->maxValue = 2;
    slider->onValueChanged.calls.push_back(
        {&target->gameObject(), "", "VehicleAccel", UiCallArg::Value});
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    Down(0, {540, 360});  // a quarter of the way along 440..840
    // (540 - 440) / 400 = 0.25, and -2 + 0.25 * 4 = -1.
    EXPECT_FLOAT_EQ(slider->value(), -1.0f);
    EXPECT_FLOAT_EQ(target->accel, -1.0f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, 0.25f);
    MoveTo(0, {542, 500});  // sliders follow at once, with no drag threshold, along their axis only
    // 102 / 400 = 0.255 gives -0.98; the height of 500, far above the slider, plays no part.
    EXPECT_NEAR(slider->value(), -0.98f, 1e-4f);
    MoveTo(0, {2000, 360});
    // Past the right end the value is held at the maximum.
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    Up(0);
    // One call per change: -1, -0.98 and 2. The release adds none.
    EXPECT_EQ(heard.size(), 3u);

    slider->wholeNumbers = true;
    slider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // Rounds to 0 like SetValue, but the count of 4 stays as the 0.6 step left it.
    slider->SetValueWithoutNotify(-0.4f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(heard.size(), 4u);
    slider->SetValue(0.0f);  // no change, no event
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);

    slider->direction = SliderDirection::TopToBottom;
    slider->wholeNumbers = false;
    slider->SetNormalizedValue(0.25f);
    // Filled from the top: a quarter covers 0.75..1 of the height.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin().y, 0.75f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().y, 1.0f);
}

TEST_F(PointerTest, TogglesFlipOnClickAndShowTheirMark) {
    auto* target = world.CreateWith<Klakson>("GameController");
    auto* toggle = MakeBox<Toggle>("Tilt", &canvas->gameObject(), {640, 360}, {60, 60});
    toggle->gameObject().AddComponent<UiImage>();
    auto* mark = MakeBox<UiImage>("Check", &toggle->gameObject(), {0, 0}, {40, 40});
    toggle->checkGraphic = mark;
    toggle->onValueChanged.calls.push_back(
        {&target->gameObject(), "", "PilihGraphic", UiCallArg::Value});
    world.StepFrames(1);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    Tap({640, 360});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    EXPECT_EQ(target->level, 0);
    Tap({650, 370});  // on the mark's area while it is hidden: the toggle itself still takes it
    EXPECT_TRUE(toggle->isOn());
    // The flag reaches the named call as a number, 0 for off and 1 for on.
    EXPECT_EQ(target->level, 1);
    toggle->SetIsOnWithoutNotify(false);
    // The toggle is off now, yet the target keeps the 1 from the last click because nothing was
    // sent.
    EXPECT_EQ(target->level, 1);
}

}  // namespace

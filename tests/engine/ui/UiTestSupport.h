// The UI tests' shared fixture: a headless world with the UI system, a 1280×720 screen, builders
// for canvases and laid-out elements, pointer helpers that step a frame each, and a small
// component whose methods bindings call by name.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/UiSystem.h"
#include "tests/common/HeadlessWorld.h"

namespace uitest {

/// A scene component with methods of every argument kind, counting its calls.
class Klakson : public eng::Component {
  public:
    int horns = 0;
    float accel = -1.0f;
    int level = -1;
    std::string said;
    void TombolHorn() { ++horns; }
    void VehicleAccel(float a) { accel = a; }
    void PilihGraphic(int l) { level = l; }
    void Say(std::string s) { said = std::move(s); }
    static void Register() {
        eng::Reflect<Klakson>("Klakson")
            .Method("TombolHorn", &Klakson::TombolHorn)
            .Method("VehicleAccel", &Klakson::VehicleAccel)
            .Method("PilihGraphic", &Klakson::PilihGraphic)
            .Method("Say", &Klakson::Say);
    }
};

class UiTest : public eng::testing::HeadlessWorldTest {
  protected:
    void SetUp() override {
        eng::RegisterUiTypes();
        Klakson::Register();
        input().SetScreenSize(1280, 720);
        ui = world.engine().AddSystem(std::make_unique<eng::UiSystem>(world.engine()));
    }

    eng::InputState& input() { return world.engine().input(); }

    eng::Canvas* MakeCanvas(const std::string& name = "Canvas", float match = 0.5f) {
        auto* c = world.Create(name)->AddComponent<eng::Canvas>();
        c->matchWidthOrHeight = match;
        return c;
    }

    /// A child with a RectTransform laid out as given, then component T.
    template <class T = eng::RectTransform>
    T* MakeElement(const std::string& name, eng::GameObject* parent, eng::Vec2 anchorMin,
                   eng::Vec2 anchorMax, eng::Vec2 pivot, eng::Vec2 position, eng::Vec2 sizeDelta) {
        eng::GameObject* o = world.Create(name);
        o->transform().SetParent(&parent->transform(), false);
        auto* rt = o->AddComponent<eng::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(sizeDelta);
        if constexpr (std::is_same_v<T, eng::RectTransform>)
            return rt;
        else
            return o->AddComponent<T>();
    }
    /// A centred element of the given size and position (pixels at 1280×720).
    template <class T = eng::RectTransform>
    T* MakeBox(const std::string& name, eng::GameObject* parent, eng::Vec2 center, eng::Vec2 size) {
        return MakeElement<T>(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
    }

    // Pointer helpers: each changes the input and runs one frame.
    void Down(int finger, eng::Vec2 p) {
        input().TouchDown(finger, p);
        world.StepFrames(1);
    }
    void MoveTo(int finger, eng::Vec2 p) {
        input().TouchMove(finger, p);
        world.StepFrames(1);
    }
    void Up(int finger) {
        input().TouchUp(finger);
        world.StepFrames(1);
    }
    void Tap(eng::Vec2 p, int finger = 0) {
        Down(finger, p);
        Up(finger);
    }

    eng::UiSystem* ui = nullptr;
};

}  // namespace uitest

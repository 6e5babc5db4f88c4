// What binds on-screen controls to handlers: any bytes are read as the bindings of a button, a
// slider and a toggle in a small scene, and the controls are then worked. A bad binding must be
// one error line when read or when fired; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

// A handler with one method of each argument kind a binding can pass.
class FuzzHandler : public eng::Component {
  public:
    void Tap() { ++taps; }
    void Count(int n) { total += n; }
    void Speed(float v) { speed = v; }
    void Label(std::string s) { label = std::move(s); }
    void Flag(bool on) { flag = on; }
    int taps = 0;
    long long total = 0;
    float speed = 0.0f;
    std::string label;
    bool flag = false;
};

void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Reflect<FuzzHandler>("FuzzHandler")
        .Method("Tap", &FuzzHandler::Tap)
        .Method("Count", &FuzzHandler::Count)
        .Method("Speed", &FuzzHandler::Speed)
        .Method("Label", &FuzzHandler::Label)
        .Method("Flag", &FuzzHandler::Flag);
}

std::string SceneWith(std::string_view binding) {
    const std::string b(binding);
    return R"({"format": 1, "name": "Fuzz", "objects": [
        {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
        {"id": 2, "name": "Tombol", "parent": 1, "components": [
            {"type": "Button", "id": 20, "fields": {"onClick": )" +
           b + R"(}}]},
        {"id": 3, "name": "Geser", "parent": 1, "components": [
            {"type": "Slider", "id": 30, "fields": {"onValueChanged": )" +
           b + R"(}}]},
        {"id": 4, "name": "Pilih", "parent": 1, "components": [
            {"type": "Toggle", "id": 40, "fields": {"onValueChanged": )" +
           b + R"(}}]},
        {"id": 5, "name": "Target", "components": [{"type": "FuzzHandler", "id": 50}]}]})";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = trayek::fuzz::FuzzWorld::Get();
    Register();
    world.WriteScene("Fuzz",
                     SceneWith(std::string_view(reinterpret_cast<const char*>(data), size)));
    auto* scenes = world.engine().GetSystem<eng::SceneManager>();
    if (scenes->LoadNow("Fuzz", eng::LoadSceneMode::Single)) {
        world.runtime().RunFrames(1);
        if (auto* o = world.engine().FindObject("Tombol"))
            if (auto* button = o->GetComponent<eng::Button>()) button->Press();
        if (auto* o = world.engine().FindObject("Geser"))
            if (auto* slider = o->GetComponent<eng::Slider>()) {
                slider->SetValue(0.75f);
                slider->SetValue(0.25f);
            }
        if (auto* o = world.engine().FindObject("Pilih"))
            if (auto* toggle = o->GetComponent<eng::Toggle>()) toggle->SetIsOn(!toggle->isOn());
        world.runtime().RunFrames(1);
    }
    world.Reset();
    return 0;
}

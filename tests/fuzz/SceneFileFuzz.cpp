// Scene and template files: any bytes are read as a scene, loaded and run for a frame, then as a
// template and copied. A bad file must be one error line; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = trayek::fuzz::FuzzWorld::Get();
    std::string_view text(reinterpret_cast<const char*>(data), size);

    world.WriteScene("Fuzz", text);
    auto* scenes = world.engine().GetSystem<eng::SceneManager>();
    if (scenes->LoadNow("Fuzz", eng::LoadSceneMode::Single)) world.runtime().RunFrames(1);
    world.Reset();

    std::string error;
    nlohmann::json json;
    if (!eng::SceneDocument::ParseJson(text, "fuzz.json", json, error)) return 0;
    if (auto copyable = eng::Template::FromJson(json, "fuzz.json")) {
        eng::Instantiate(*copyable, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f});
        world.runtime().RunFrames(1);
        world.Reset();
    }
    return 0;
}

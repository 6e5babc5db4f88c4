/*
 * Keeps one headless game running for a whole fuzzing process, over a private temporary content
 * folder. The first Get makes the folder, registers the types and starts the runtime; a target
 * then writes a scene, loads it and calls Reset to return to the empty one. Restart replaces only
 * the runtime, over the same folder and without registering the types again.
 */
#include "tests/fuzz/FuzzWorld.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/GameSetup.h"
#include "app/SampleScene.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace trayek::fuzz {

namespace fs = std::filesystem;

FuzzWorld& FuzzWorld::Get() {
    static FuzzWorld world;
    return world;
}

FuzzWorld::FuzzWorld() {
    // Thousands of inputs a second each log their fault: only a crash should be heard.
    eng::Log::SetTerminalEnabled(std::getenv("TRAYEK_FUZZ_LOG") != nullptr);
    std::string pattern = (fs::temp_directory_path() / "trayek-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so afterwards pattern holds the real folder
    // name.
    if (!::mkdtemp(pattern.data())) std::abort();
    temp_ = pattern;
    fs::create_directories(temp_ / "content" / "scenes");
    // The built templates, when the build made them, so that scenes can copy them.
    const char* built = std::getenv("TRAYEK_CONTENT_DIR");
    if (built && fs::is_directory(fs::path(built) / "templates"))
        fs::create_directory_symlink(fs::absolute(fs::path(built) / "templates"),
                                     temp_ / "content" / "templates");
    // Written before Start, whose closing Reset loads this scene.
    WriteScene("Empty", R"({"format": 1, "name": "Empty", "objects": []})");

    eng::RegisterEngineTypes();
    RegisterPackageTypes();
    RegisterGameTypes();
    RegisterSampleTypes();
    Start();
}

void FuzzWorld::Restart() {
    // Destroys the old game first; the assignment in Start alone would construct the new one while
    // the old still lived.
    runtime_.reset();
    Start();
}

void FuzzWorld::Start() {
    eng::RuntimeOptions o;
    o.headless = true;
    o.persistentStore = false;
    o.contentDir = (temp_ / "content").string();
    o.registerAssets = [](eng::Engine& e) { RegisterGameAssets(e); };
    runtime_ = std::make_unique<eng::Runtime>(o);
    if (!runtime_->Start()) std::abort();
    auto* scenes = engine().GetSystem<eng::SceneManager>();
    scenes->RegisterBuilder(kSampleSceneName, BuildSampleScene);
    Reset();
}

FuzzWorld::~FuzzWorld() {
    // The runtime goes before the folder it reads its content from.
    runtime_.reset();
    std::error_code ec;
    fs::remove_all(temp_, ec);
}

eng::Engine& FuzzWorld::engine() {
    return runtime_->engine();
}

void FuzzWorld::WriteScene(const std::string& name, std::string_view text) const {
    std::ofstream out(temp_ / "content" / "scenes" / (name + ".json"),
                      std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void FuzzWorld::Reset() {
    engine().GetSystem<eng::SceneManager>()->LoadNow("Empty", eng::LoadSceneMode::Single);
}

}  // namespace trayek::fuzz

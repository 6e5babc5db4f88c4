// The headless world: a temporary folder per world, removed again when the world goes.
#include "tests/common/HeadlessWorld.h"

#include <cstdlib>
#include <fstream>

#include "engine/scene/SceneTypes.h"

namespace eng::testing {
namespace {

// Builds a headless engine with a scene manager over a temporary folder, for tests to fill with
// files and step by hand. The folder comes first, because the content and data folders default to
// places inside it, and it goes last, after the engine has stopped. Scene files are written where
// that engine's configuration points, and the log capture lives as long as the world, so errors
// from startup onwards can be read back.
std::filesystem::path MakeTempDir() {
    std::filesystem::path base = std::filesystem::temp_directory_path() / "trayek-test-XXXXXX";
    std::string pattern = base.string();
    // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder under " << base.parent_path();
        return std::filesystem::temp_directory_path();
    }
    return pattern;
}

}  // namespace

HeadlessWorld::HeadlessWorld(EngineConfig config) : temp_(MakeTempDir()) {
    log_ = std::make_unique<ScopedLogCapture>();
    // Only an empty setting is filled in; a folder named by the caller is used as it is.
    if (config.contentDir.empty()) config.contentDir = (temp_ / "content").string();
    if (config.dataDir.empty()) config.dataDir = (temp_ / "data").string();
    std::filesystem::create_directories(config.contentDir);
    std::filesystem::create_directories(config.dataDir);
    config.headless = true;
    engine_ = std::make_unique<Engine>(config);
    RegisterSceneTypes();
    scenes_ = engine_->AddSystem(std::make_unique<SceneManager>(*engine_));
}

HeadlessWorld::~HeadlessWorld() {
    engine_.reset();  // workers of pending loads end here, before their files go
    std::error_code ec;
    // If MakeTempDir failed, temp_ is the system's shared temporary folder. Its name lacks this
    // prefix, so it is not deleted.
    if (temp_.filename().string().rfind("trayek-test-", 0) == 0)
        std::filesystem::remove_all(temp_, ec);
}

bool HeadlessWorld::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    // The condition is tested before each frame, so one that already holds runs none. The test
    // after the loop catches what the last frame brought about.
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        engine_->RunFrames(1);
    }
    return condition();
}

std::filesystem::path HeadlessWorld::WriteText(const std::string& relativePath,
                                               const std::string& text) const {
    // The path is relative to the temporary folder, not to the content folder inside it.
    std::filesystem::path p = temp_ / relativePath;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) ADD_FAILURE() << "cannot write " << p;
    return p;
}

std::filesystem::path HeadlessWorld::WriteScene(const std::string& name,
                                                const nlohmann::json& document) const {
    return WriteSceneText(name, document.dump(1));
}

std::filesystem::path HeadlessWorld::WriteSceneText(const std::string& name,
                                                    const std::string& text) const {
    std::filesystem::path p =
        std::filesystem::path(engine_->config().contentDir) / "scenes" / (name + ".json");
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) ADD_FAILURE() << "cannot write " << p;
    return p;
}

std::vector<std::string> HeadlessWorld::Errors() const {
    std::vector<std::string> out;
    for (const auto& e : log_->sink().entries())
        if (e.level == LogLevel::Error) out.push_back(e.text);
    return out;
}

}  // namespace eng::testing

// The shared headless world of the tests: an engine with its scene manager, a log capture, a
// temporary folder for content and data, and helpers to step frames and write scene files.
// Modules with their own systems (physics, rendering, audio) add them to engine() themselves.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace eng::testing {

class HeadlessWorld {
  public:
    /// contentDir and dataDir, when left empty, are folders of the temporary directory.
    explicit HeadlessWorld(EngineConfig config = {});
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    Engine& engine() { return *engine_; }
    SceneManager& scenes() { return *scenes_; }
    ScopedLogCapture& log() { return *log_; }
    const std::filesystem::path& tempDir() const { return temp_; }
    std::filesystem::path contentDir() const { return engine_->config().contentDir; }

    // ---- time ----
    /// Frames of the headless frame time (1/60 s unless configured).
    void StepFrames(int count) { engine_->RunFrames(count); }
    void StepSeconds(float seconds) { engine_->RunSeconds(seconds); }
    /// Steps until the condition holds; false if it did not within maxFrames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600);
    int64_t frame() const { return engine_->time().frameCount; }

    // ---- objects ----
    GameObject* Create(const std::string& name, Scene* scene = nullptr) {
        return engine_->CreateObject(name, scene);
    }
    template <class T>
    T* CreateWith(const std::string& name, Scene* scene = nullptr) {
        return Create(name, scene)->AddComponent<T>();
    }
    GameObject* Find(const std::string& name) const { return engine_->FindObject(name); }

    // ---- content ----
    /// Writes text to a file below the temporary folder (folders made); returns its path.
    std::filesystem::path WriteText(const std::string& relativePath, const std::string& text) const;
    /// Writes <contentDir>/scenes/<name>.json.
    std::filesystem::path WriteScene(const std::string& name, const nlohmann::json& document) const;
    std::filesystem::path WriteSceneText(const std::string& name, const std::string& text) const;

    // ---- the log ----
    /// Every error line captured so far.
    std::vector<std::string> Errors() const;
    int ErrorCount() const { return log_->Count(LogLevel::Error); }
    bool Logged(std::string_view fragment) const { return log_->Contains(fragment); }
    void ClearLog() { log_->sink().Clear(); }

  private:
    std::filesystem::path temp_;
    std::unique_ptr<ScopedLogCapture> log_;
    std::unique_ptr<Engine> engine_;
    SceneManager* scenes_ = nullptr;
};

/// A test fixture holding one HeadlessWorld.
class HeadlessWorldTest : public ::testing::Test {
  protected:
    HeadlessWorld world;
};

}  // namespace eng::testing

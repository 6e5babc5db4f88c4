// The assembled engine: every backend system, the settings store and the type tables, in
// desktop mode (window, GL, OpenAL, SDL input) or headless mode (null backends, fixed frame
// time, fixed seed), stepped one frame at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"

namespace eng {

class SettingsStore;

struct RuntimeOptions {
    bool headless = true;
    uint32_t seed = 12345;
    std::string dataDir;     // empty: the XDG data folder
    std::string contentDir;  // built scenes and templates
    std::string title = "Trayek";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    int targetFrameRate = 60;
    float headlessFrameTime = 1.0f / 60.0f;
    /// Headless frames go through the drawing stages too (into the null renderer, which counts
    /// what a window would show). A window always draws.
    bool headlessDrawing = true;
    bool persistentStore = true;  // false: an in-memory store (tests)
    /// Called before any content is read, to add the assets made by code (meshes, clips...).
    std::function<void(Engine&)> registerAssets;
};

class Runtime {
  public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Creates the systems and opens the store; false (with one error line) when the window or
    /// context cannot be made.
    bool Start();
    Engine& engine() { return *engine_; }
    const RuntimeOptions& options() const { return options_; }
    SettingsStore& store() { return *store_; }
    /// One frame: headless with the fixed frame time; desktop with the measured time, paced.
    void Frame();
    void RunFrames(int count);
    bool running() const { return !engine_->quitRequested(); }
    /// Saves the last rendered frame; false when headless.
    bool Screenshot(const std::string& path);
    /// Every frame's stage times, draw calls and triangles since the start.
    const FrameStats& frameStats() const { return stats_; }

  private:
    RuntimeOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SettingsStore> store_;
    bool StartDesktop(std::unique_ptr<class RenderBackend>& backend);
    void DesktopFrame();
    void CountFrame();
    class PlatformSystem* platform_ = nullptr;  // desktop only; owned by the engine
    double lastTime_ = -1.0;
    FrameStats stats_;
    class RenderSystem* render_ = nullptr;  // owned by the engine
};

/// Registers every engine module's component types (idempotent).
void RegisterEngineTypes();

}  // namespace eng

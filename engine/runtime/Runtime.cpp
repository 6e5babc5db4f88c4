// Assembles the engine from its modules for desktop or headless runs.
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/animation/AnimationClipFile.h"
#include "engine/animation/Animator.h"
#include "engine/appservices/AppServices.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTypes.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// Builds a running engine from options, steps it frame by frame and keeps statistics of each
// frame. Start registers the types, creates the engine and the settings store, and then adds the
// systems in a fixed order, with StartDesktop supplying the window and render backend unless the
// run is headless. Frame needs a successful Start; it passes either a fixed or a measured time
// step to the engine, and CountFrame then records the result. Type registration is process-wide
// and guarded by a static flag, so several Runtime objects can share it.
void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterAnimationTypes();
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {}

// The engine goes first, while the store is still alive: members are destroyed in reverse order,
// so left to itself store_ would go before engine_ and systems shutting down could reach a dead
// store. PlayerPrefs then lets go of its pointer before store_ is freed.
Runtime::~Runtime() {
    engine_.reset();
    PlayerPrefs::Install(nullptr);
}

bool Runtime::Start() {
    RegisterEngineTypes();
    EngineConfig config;
    config.headless = options_.headless;
    config.seed = options_.seed;
    config.headlessFrameTime = options_.headlessFrameTime;
    config.contentDir = options_.contentDir;
    // Services that keep files of their own (consent, push inbox) find them beside the store.
    const std::string dataDir = options_.persistentStore
                                    ? SettingsStore::ResolveDataDir(options_.dataDir)
                                    : options_.dataDir;
    config.dataDir = dataDir;
    engine_ = std::make_unique<Engine>(config);
    Engine& e = *engine_;
    e.SetDrawing(!options_.headless || options_.headlessDrawing);

    store_ = std::make_unique<SettingsStore>();
    // Without a folder or with persistence off the store is never opened, yet it is still
    // installed below and works from memory.
    if (options_.persistentStore && !dataDir.empty())
        store_->Open(dataDir + "/" + SettingsStore::kFileName);
    // Installed before the first system is added, so systems can read preferences while they are
    // constructed.
    PlayerPrefs::Install(store_.get());

    auto* app = e.AddSystem(std::make_unique<AppServices>());
    app->SetHeadless(options_.headless);
    e.AddSystem(std::make_unique<PhysicsSystem>(e));
    e.AddSystem(AudioSystem::Create(e, !options_.headless));
    std::unique_ptr<RenderBackend> backend;
    if (options_.headless) {
        backend = std::make_unique<NullRenderBackend>();
    } else if (!StartDesktop(backend)) {
        return false;
    }
    render_ = e.AddSystem(std::make_unique<RenderSystem>(e, std::move(backend)));
    e.AddSystem(std::make_unique<UiSystem>(e));
    // Assets made by code come before the clip folder and the SceneManager, so that they are there
    // when content refers to them.
    if (options_.registerAssets) options_.registerAssets(e);
    if (!options_.contentDir.empty() &&
        std::filesystem::is_directory(options_.contentDir + "/clips"))
        LoadAnimationClipFolder(options_.contentDir + "/clips", e.assets());
    e.AddSystem(std::make_unique<SceneManager>(e));
    return true;
}

// AppServices must already be among the engine's systems, or the focus callback is silently left
// unset. On failure the backend stays null and Start returns before a RenderSystem exists.
bool Runtime::StartDesktop(std::unique_ptr<RenderBackend>& backend) {
    PlatformOptions po;
    po.headless = false;
    po.window.title = options_.title;
    po.window.width = options_.width;
    po.window.height = options_.height;
    po.window.fullscreen = options_.fullscreen;
    po.window.vsync = options_.vsync;
    platform_ = engine_->AddSystem(std::make_unique<PlatformSystem>(*engine_, po));
    if (!platform_->Start()) return false;
    // Focus and minimise reach the application services, which only pass on real changes.
    if (auto* app = engine_->GetSystem<AppServices>())
        platform_->onForegroundChanged = [app](bool foreground) { app->SetFocus(foreground); };
    platform_->pacer().SetTargetFrameRate(options_.targetFrameRate);
    backend = platform_->CreateRenderBackend();
    if (!backend) {
        Log::Error("the window has no usable OpenGL 3.3 context");
        return false;
    }
    return true;
}

void Runtime::DesktopFrame() {
    double now = platform_->Now();
    // A negative lastTime_ marks the first frame, which has nothing to measure from and takes the
    // target step instead, 1/60 s at 60 frames per second. The max keeps a target of 0 from
    // dividing by zero.
    float dt = lastTime_ < 0 ? 1.0f / static_cast<float>(std::max(1, options_.targetFrameRate))
                             : static_cast<float>(now - lastTime_);
    lastTime_ = now;
    engine_->Frame(dt);
}

void Runtime::Frame() {
    if (options_.headless)
        engine_->Frame(options_.headlessFrameTime);
    else
        DesktopFrame();
    CountFrame();
}

void Runtime::CountFrame() {
    FrameSample sample;
    sample.stageSeconds = engine_->stageSeconds();
    // render_ is null until Start has added the RenderSystem; when nothing is drawn, the sample
    // keeps its default counts.
    if (render_ && engine_->drawing()) {
        sample.drawCalls = render_->backend().drawCalls();
        sample.triangles = render_->backend().triangles();
    }
    stats_.Add(sample);
}

// The quit request is looked at before each frame, so a quit raised in the third of ten frames
// lets that frame finish and skips the other seven.
void Runtime::RunFrames(int count) {
    for (int i = 0; i < count && running(); ++i) Frame();
}

bool Runtime::Screenshot(const std::string& path) {
    if (options_.headless) return false;
    RenderSystem* r = engine_->GetSystem<RenderSystem>();
    return r && r->Screenshot(path);
}

}  // namespace eng

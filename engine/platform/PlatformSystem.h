// The platform on SDL2: the window and its GL context, device events into the input state each
// frame (PlatformEvents), presenting, swapping and frame pacing (Present), desktop tilt. Headless,
// it touches nothing of SDL and the input state is fed by tests or the console.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/EventTranslator.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/TiltEmulator.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class SdlSession;

struct PlatformOptions {
    bool headless = true;
    WindowOptions window;
    /// The key that switches fullscreen (0: none).
    int fullscreenKey = key::F11;
};

class PlatformSystem : public System {
  public:
    PlatformSystem(Engine& engine, PlatformOptions options);
    ~PlatformSystem() override;
    /// Events reach the input state in the frame's first stage; the picture goes out in Present.
    FrameStages stages() const override {
        return {FrameStage::PlatformEvents, FrameStage::Present};
    }
    void RunStage(FrameStage stage) override;

    /// Desktop: starts SDL, opens the window and its context; false with one error line.
    /// Headless: true, and nothing happens.
    bool Start();
    bool headless() const { return options_.headless; }
    const std::shared_ptr<Window>& window() const { return window_; }
    /// The GL backend for this window's context (null headless or when the context is too old).
    std::unique_ptr<RenderBackend> CreateRenderBackend();

    /// Puts an event into SDL's queue, as the device would; it arrives with the next frame's
    /// platform events.
    /// False headless.
    bool PushEvent(const PlatformEvent& e);
    /// Seconds since SDL started (0 headless), for the frame time of desktop runs.
    double Now() const;

    EventTranslator& translator() { return translator_; }
    TiltEmulator& tilt() { return tilt_; }
    FramePacer& pacer() { return pacer_; }
    /// Pace frames (off for benchmarks that want every frame as fast as it goes).
    bool pacing = true;
    /// Hears the window going to the background (focus lost, minimised: false) and coming back
    /// (focus gained, restored: true); the runtime passes it to the application services.
    std::function<void(bool foreground)> onForegroundChanged;

  private:
    void TakeEvents();
    void PresentAndPace();
    void PollEvents();
    void SyncWindowSize();
    /// Every gamepad axis back to rest and every button up.
    void ReleasePad();
    /// The frame-rate and vsync settings of this engine (its render system's when it has one).
    QualityState& Quality();

    Engine& engine_;
    PlatformOptions options_;
    std::shared_ptr<SdlSession> session_;
    std::shared_ptr<Window> window_;
    EventTranslator translator_;
    TiltEmulator tilt_;
    FramePacer pacer_;
    int appliedVSync_ = -1;
    bool qualitySynced_ = false;
    float lastDt_ = 0.0f;
    struct Devices;
    std::unique_ptr<Devices> devices_;
};

}  // namespace eng

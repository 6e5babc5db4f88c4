// The stages of one frame, in the order the frame loop runs them. This list is the frame's order:
// a system names the stages it works in and is run there, never ordered by when it was added.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace eng {

enum class FrameStage : uint8_t {
    /// Window, key, mouse, touch and gamepad events into the input state (or a test's feeder).
    PlatformEvents,
    /// Answers of application services (permissions, launched openers), on the main thread.
    ServiceCallbacks,
    /// The UI lays out its canvases and turns this frame's pointers into clicks and drags.
    PointerEvents,
    /// Keys and gamepads become the game's inputs (desktop controls, bindings), so that the fixed
    /// steps of the same frame already see a key pressed before it.
    Controls,
    /// Each fixed step due: every FixedUpdate, then the systems of this stage (the physics step
    /// and its trigger and collision callbacks), then the routines waiting for a fixed step.
    FixedSteps,
    /// Every Start due, every Update, routines and delayed calls.
    Updates,
    /// Every LateUpdate (cameras follow what moved).
    LateUpdates,
    /// Effects that follow the frame's final positions (particles).
    Effects,
    /// Sources advance by the frame's time; voices follow the listener.
    Audio,
    /// Asynchronous scene loads report progress, activate and unload.
    SceneLoading,
    /// Cameras in order, each culled, batched and submitted to the render backend.
    RenderCameras,
    /// UI canvases drawn over the cameras' picture.
    RenderCanvases,
    /// Routines waiting for the end of the frame.
    EndOfFrame,
    /// The picture goes to the window; the frame is paced to the target rate.
    Present,
    /// Deferred destruction, then this frame's input edges end.
    Cleanup,
};

inline constexpr int kFrameStageCount = static_cast<int>(FrameStage::Cleanup) + 1;

/// Every stage in frame order.
inline constexpr std::array<FrameStage, kFrameStageCount> kFrameStages = [] {
    std::array<FrameStage, kFrameStageCount> all{};
    for (int i = 0; i < kFrameStageCount; ++i) all[i] = static_cast<FrameStage>(i);
    return all;
}();

/// The stages that only make the picture: a run with nobody to see it may leave them out, and
/// nothing the game simulates may depend on them.
constexpr bool IsDrawingStage(FrameStage stage) {
    return stage == FrameStage::RenderCameras || stage == FrameStage::RenderCanvases;
}

/// The stage's name, as statistics and logs show it.
constexpr std::string_view FrameStageName(FrameStage stage) {
    switch (stage) {
        case FrameStage::PlatformEvents:
            return "platform events";
        case FrameStage::ServiceCallbacks:
            return "service callbacks";
        case FrameStage::PointerEvents:
            return "pointer events";
        case FrameStage::Controls:
            return "controls";
        case FrameStage::FixedSteps:
            return "fixed steps";
        case FrameStage::Updates:
            return "updates";
        case FrameStage::LateUpdates:
            return "late updates";
        case FrameStage::Effects:
            return "effects";
        case FrameStage::Audio:
            return "audio";
        case FrameStage::SceneLoading:
            return "scene loading";
        case FrameStage::RenderCameras:
            return "render cameras";
        case FrameStage::RenderCanvases:
            return "render canvases";
        case FrameStage::EndOfFrame:
            return "end of frame";
        case FrameStage::Present:
            return "present";
        case FrameStage::Cleanup:
            return "cleanup";
    }
    return "?";
}

/// A set of stages, written as a list: `FrameStages{FrameStage::Audio}`.
class FrameStages {
  public:
    constexpr FrameStages() = default;
    constexpr FrameStages(std::initializer_list<FrameStage> stages) {
        for (FrameStage s : stages) bits_ |= Bit(s);
    }
    constexpr bool contains(FrameStage stage) const { return (bits_ & Bit(stage)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }

  private:
    static constexpr uint32_t Bit(FrameStage s) { return 1u << static_cast<unsigned>(s); }
    uint32_t bits_ = 0;
};

}  // namespace eng

// Plays named states (clips) on an object's hierarchy, with cross-fades, exit transitions back to
// another state, layers and clip events. Animators step in their own LateUpdate, so a Play or
// CrossFade from any Update shows in the same frame and no system has to be installed.
#pragma once
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

namespace eng {

/// One authored state: a clip played at a speed, and optionally a transition to another state
/// once the clip has run to `exitTime`, so that "sit" returns to "idle" by itself.
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be null: the state holds the pose
    float speed = 1.0f;
    std::string exitState;   // empty: stay in this state
    float exitFade = 0.25f;  // seconds of the cross-fade into exitState
    float exitTime = 1.0f;   // normalised time at which the exit transition starts
};

class Animator : public Component {
  public:
    /// As a normalised time: continue a state that is already playing, start any other at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    static constexpr int kMaxLayers = 8;

    static void Register();

    // ---- authored ----
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    float speed = 1.0f;        // multiplies every state's speed and the fades

    // ---- playing ----
    /// Switches the layer to the state at once. With kKeepTime a state that already plays goes
    /// on undisturbed; any explicit time (0..1 of the clip) restarts it there.
    void Play(const std::string& state, int layer = 0, float normalizedTime = kKeepTime);
    /// Blends from the layer's current pose into the state over `fadeSeconds`.
    void CrossFade(const std::string& state, float fadeSeconds, int layer = 0,
                   float normalizedTime = kKeepTime);
    /// Name of the layer's current state (the one being faded into during a fade), or "".
    const std::string& currentStateName(int layer = 0) const;
    bool IsName(std::string_view state, int layer = 0) const;
    /// Playing time of the current state over its clip length; grows past 1 (loops count up).
    float normalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    /// Seconds of one cycle of the state at its own speed (0 for no clip or an unknown name).
    float StateLength(std::string_view state) const;
    /// The same for the layer's current state.
    float currentStateLength(int layer = 0) const;
    const AnimatorState* FindState(std::string_view state) const;
    bool HasState(std::string_view state) const { return FindState(state) != nullptr; }
    /// Play with the defaults; the one-argument form that scene bindings and the console call.
    void PlayNamed(const std::string& state) { Play(state); }

    /// Advances every layer by `dt` seconds, poses the hierarchy and then delivers clip events.
    /// LateUpdate calls it with the frame time; tests and tools may call it directly.
    void Step(float dt);
    /// Forgets resolved child paths and rest poses (after the hierarchy was rebuilt).
    void Rebind();

    void Start() override;
    void LateUpdate() override;

  private:
    struct Playback {
        int state = -1;
        float time = 0.0f;            // seconds into the clip, unwrapped
        bool eventsFromStart = true;  // the next advance also fires events at exactly `time`
        bool exitFired = false;
    };
    struct Layer {
        Playback current;
        Playback previous;                  // the state fading out, when `state` >= 0
        std::vector<PartialPose> snapshot;  // the frozen source of an interrupted fade
        bool fading = false;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
    };
    struct Binding {
        std::string path;
        Transform* target = nullptr;
        int64_t targetId = 0;
        PartialPose rest;  // the local pose found when the path was first resolved
        bool warned = false;
    };
    struct StateCache {
        const AnimationClip* clip = nullptr;
        std::vector<int> trackBinding;  // binding index per track of the clip
    };
    struct PendingEvent {
        std::string method;
        MethodArg arg;
    };

    int FindStateIndex(std::string_view state) const;
    bool CheckState(const std::string& state, int& index);
    Layer* LayerFor(int layer);
    const Layer* LayerAt(int layer) const;
    void Begin(Layer& layer, int state, float normalizedTime);
    void StartFade(Layer& layer, int state, float fadeSeconds, float normalizedTime);
    void AdvanceBy(Layer& layer, float dt);
    void AdvanceLayer(Layer& layer, float dt);
    void AdvancePlayback(Playback& p, float dt, bool fireEvents);
    void CollectEvents(const Playback& p, float from, float to, bool inclusive);
    float StateRate(int state) const;
    float ClipLength(int state) const;
    void EnterDefault();
    void Validate();

    int BindingFor(const std::string& path);
    Transform* Resolve(Binding& b);
    const StateCache& CacheFor(int state);
    void SampleState(const Playback& p, std::vector<PartialPose>& out);
    void EvaluateLayer(Layer& layer, std::vector<PartialPose>& out);
    void Apply();
    void Deliver();

    std::vector<Layer> layers_ = std::vector<Layer>(1);
    std::vector<Binding> bindings_;
    std::vector<StateCache> caches_;
    std::vector<PendingEvent> pending_;
    std::vector<PartialPose> layerPose_, sourcePose_, resultPose_;  // scratch, reused every step
    std::set<std::string, std::less<>> warnedStates_;
    bool validated_ = false;
    bool defaultTried_ = false;
};

/// Registers Animator (and its state records) with the type registry; safe to call twice.
void RegisterAnimationTypes();

}  // namespace eng

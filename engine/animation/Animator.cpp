// Animator: state playback per layer, cross-fades and exit transitions, posing the hierarchy and
// delivering clip events after the pose is set.
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace eng {

namespace {

// Advances one playback per layer, turns the results into a single pose for an object's hierarchy,
// and sends out the clip events passed on the way. Step runs this in a fixed order: AdvanceLayer
// moves the times and queues events in pending_, Apply evaluates and merges the layers and writes
// the transforms, then Deliver empties the queue. Play and CrossFade change a layer's playback
// records, and the hierarchy follows at the next Step. Playbacks refer to states by index, while
// poses, snapshots and track caches share the indices of bindings_, so those must stay in step.
const std::string kNoState;

// Exit transitions may chain (a -> b -> c) within one step; a cycle of empty states must not
// spin forever, so a step follows at most this many.
constexpr int kMaxTransitionsPerStep = 8;
// A step longer than several loops of a clip fires each event at most this many times.
constexpr long kMaxEventCycles = 4;

// Compares exactly, with no tolerance, so even the smallest change in a pose still gets written by
// Apply.
bool SameVec(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// A quaternion and its negation describe the same rotation but count as different here, which
// costs no more than a redundant write.
bool SameQuat(const Quat& a, const Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

void Animator::Register() {
    ReflectStruct<AnimatorState>()
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("exitState", &AnimatorState::exitState)
        .Field("exitFade", &AnimatorState::exitFade)
        .Field("exitTime", &AnimatorState::exitTime);
    Reflect<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Method("Play", &Animator::PlayNamed);
}

void RegisterAnimationTypes() {
    static bool done = false;  // struct tables append, so a second registration would double them
    if (done) return;
    done = true;
    Animator::Register();
}

// ---------------------------------------------------------------- queries

int Animator::FindStateIndex(std::string_view state) const {
    // The first match wins, so a later state with the same name cannot be reached by name.
    // Validate uses this to detect duplicates.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

const AnimatorState* Animator::FindState(std::string_view state) const {
    int i = FindStateIndex(state);
    // Points into the public states vector, so it must not be kept across a change to that list.
    return i < 0 ? nullptr : &states[i];
}

const Animator::Layer* Animator::LayerAt(int layer) const {
    // A negative layer means layer 0. A layer not in use yet gives null and, unlike in LayerFor,
    // is not created, so queries leave the animator unchanged.
    if (layer < 0) layer = 0;
    return layer < static_cast<int>(layers_.size()) ? &layers_[layer] : nullptr;
}

const std::string& Animator::currentStateName(int layer) const {
    const Layer* l = LayerAt(layer);
    // The upper bound matters because states is public and may shrink between steps; Step drops
    // such an index when it next runs.
    if (!l || l->current.state < 0 || l->current.state >= static_cast<int>(states.size()))
        return kNoState;
    return states[l->current.state].name;
}

bool Animator::IsName(std::string_view state, int layer) const {
    const Layer* l = LayerAt(layer);
    // Without the index check, asking for an empty name on a layer that plays nothing would match
    // kNoState and return true.
    return l && l->current.state >= 0 && currentStateName(layer) == state;
}

float Animator::normalizedTime(int layer) const {
    const Layer* l = LayerAt(layer);
    if (!l || l->current.state < 0) return 0.0f;
    float len = ClipLength(l->current.state);
    // Time is not wrapped: 3 s into a 2 s clip gives 1.5. A state without length reports 1, as if
    // it had run to its end.
    return len > 0.0f ? l->current.time / len : 1.0f;
}

bool Animator::IsInTransition(int layer) const {
    const Layer* l = LayerAt(layer);
    return l && l->fading;
}

float Animator::StateLength(std::string_view state) const {
    const AnimatorState* s = FindState(state);
    if (!s || !s->clip) return 0.0f;
    // A 2 s clip at speed -2 lasts 1 s. A speed of zero falls back to the plain clip length to
    // avoid dividing by zero, and the animator's own speed is not counted.
    float rate = std::fabs(s->speed);
    return rate > 0.0f ? s->clip->length() / rate : s->clip->length();
}

float Animator::currentStateLength(int layer) const {
    return StateLength(currentStateName(layer));
}

float Animator::ClipLength(int state) const {
    const auto& clip = states[state].clip;
    return clip ? clip->length() : 0.0f;
}

float Animator::StateRate(int state) const {
    // The sign is kept: a negative product plays the state backwards, and two negative speeds play
    // it forwards.
    return states[state].speed * speed;
}

// ---------------------------------------------------------------- commands

bool Animator::CheckState(const std::string& state, int& index) {
    index = FindStateIndex(state);
    if (index >= 0) return true;
    // Walkers ask for their state every frame; one line per unknown name is enough.
    if (warnedStates_.insert(state).second)
        Log::Warning("Animator on '" + gameObject().name() + "': no state \"" + state + "\"");
    return false;
}

Animator::Layer* Animator::LayerFor(int layer) {
    if (layer < 0) layer = 0;
    if (layer >= kMaxLayers) {
        Log::Warning("Animator on '" + gameObject().name() + "': no layer " +
                     std::to_string(layer));
        return nullptr;
    }
    // Asking for layer 3 also creates idle layers below it. Resizing may move the storage, so no
    // Layer pointer or reference may be held across this call. Step relies on event handlers,
    // which may call Play, running after its loop over the layers.
    if (layer >= static_cast<int>(layers_.size())) layers_.resize(layer + 1);
    return &layers_[layer];
}

void Animator::Begin(Layer& layer, int state, float normalizedTime) {
    float start = 0.0f;
    // kKeepTime and other non-finite values start at 0; 0.5 of a 2 s clip starts at 1 s. The fade
    // fields are left to the caller.
    if (normalizedTime != kKeepTime && std::isfinite(normalizedTime))
        start = normalizedTime * ClipLength(state);
    layer.current = Playback{state, start, true, false};
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    int index = -1;
    // Checked before LayerFor, so an unknown name does not create a layer.
    if (!CheckState(state, index)) return;
    Layer* l = LayerFor(layer);
    if (!l) return;
    // Returns before the fade is cleared, so repeating the same Play every frame lets a running
    // cross-fade into that state finish.
    if (normalizedTime == kKeepTime && l->current.state == index) return;
    l->fading = false;
    l->previous = Playback{};
    l->snapshot.clear();
    Begin(*l, index, normalizedTime);
}

void Animator::CrossFade(const std::string& state, float fadeSeconds, int layer,
                         float normalizedTime) {
    int index = -1;
    if (!CheckState(state, index)) return;
    Layer* l = LayerFor(layer);
    if (!l) return;
    // A state that is fading out is no longer current, so fading back to it passes this test and
    // starts it again from 0.
    if (normalizedTime == kKeepTime && l->current.state == index) return;
    StartFade(*l, index, fadeSeconds, normalizedTime);
}

void Animator::StartFade(Layer& layer, int state, float fadeSeconds, float normalizedTime) {
    // Written as a negation so that NaN, like zero or a negative duration, switches at once.
    if (!(fadeSeconds > 0.0f)) {
        layer.fading = false;
        layer.previous = Playback{};
        layer.snapshot.clear();
        Begin(layer, state, normalizedTime);
        return;
    }
    if (layer.fading) {
        // Interrupting a fade: freeze where the blend is now and fade from that still pose.
        std::vector<PartialPose> now;
        // Must run before previous is cleared and Begin replaces current, because it reads both.
        // The result goes to a local vector because the interrupted fade may itself be reading
        // layer.snapshot.
        EvaluateLayer(layer, now);
        layer.snapshot = std::move(now);
        layer.previous = Playback{};
    } else {
        layer.previous = layer.current;  // state -1 when nothing played: fade from the rest pose
        layer.snapshot.clear();
    }
    Begin(layer, state, normalizedTime);
    layer.fading = true;
    layer.fadeDuration = fadeSeconds;
    layer.fadeElapsed = 0.0f;
}

// ---------------------------------------------------------------- stepping

void Animator::Start() {
    Validate();
    // A state chosen by Play before Start is kept.
    if (layers_[0].current.state < 0) EnterDefault();
}

void Animator::LateUpdate() {
    Step(gameObject().engine().time().deltaTime);
}

void Animator::Validate() {
    validated_ = true;
    const std::string who = "Animator on '" + gameObject().name() + "': ";
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (s.name.empty())
            Log::Error(who + "state " + std::to_string(i) + " has no name");
        else if (FindStateIndex(s.name) != static_cast<int>(i))
            Log::Error(who + "two states are named \"" + s.name + "\"");
        if (!s.exitState.empty() && FindStateIndex(s.exitState) < 0)
            Log::Error(who + "state \"" + s.name + "\" exits to unknown state \"" + s.exitState +
                       "\"");
    }
    if (!defaultState.empty() && FindStateIndex(defaultState) < 0)
        Log::Error(who + "unknown default state \"" + defaultState + "\"");
}

void Animator::EnterDefault() {
    // Set before the lookup, so a missing default is not tried again on every step.
    defaultTried_ = true;
    const std::string& name = !defaultState.empty() ? defaultState
                              : states.empty()      ? kNoState
                                                    : states.front().name;
    int index = name.empty() ? -1 : FindStateIndex(name);
    if (index < 0) return;  // reported by Validate
    layers_[0].fading = false;
    layers_[0].previous = Playback{};
    Begin(layers_[0], index, 0.0f);
}

void Animator::Step(float dt) {
    // Step may be called without Start, so it does the same preparation itself, once.
    if (!validated_) Validate();
    if (layers_[0].current.state < 0 && !defaultTried_) EnterDefault();
    for (Layer& l : layers_) {
        if (l.current.state >= static_cast<int>(states.size())) l = Layer{};  // states were cut
        AdvanceLayer(l, dt);
    }
    Apply();
    Deliver();
}

void Animator::AdvanceLayer(Layer& layer, float dt) {
    // Each further round follows one exit and spends what is left of dt. If the limit is reached,
    // the remaining time is dropped.
    for (int chain = 0; chain < kMaxTransitionsPerStep; ++chain) {
        Playback& c = layer.current;
        if (c.state < 0) return;
        const AnimatorState& s = states[c.state];
        float rate = StateRate(c.state);
        float len = ClipLength(c.state);
        // A state without length exits at once. With a length, it exits only while playing
        // forwards, since a paused or reversed clip does not move towards the exit point.
        if (!s.exitState.empty() && !c.exitFired && (len <= 0.0f || rate > 0.0f)) {
            int target = FindStateIndex(s.exitState);
            if (target < 0) {
                // Stops the name lookup from being repeated on later steps; the state then simply
                // plays on.
                c.exitFired = true;  // reported by Validate
            } else {
                // Converts the clip time still to run into step time. With exitTime 0.75, a 2 s
                // clip, time 1.4 and rate 2, need is (1.5 - 1.4) / 2 = 0.05 s; a step of 0.1 s
                // leaves 0.05 s for the transition. It is negative when playback began past the
                // exit point, and is then raised to 0 so time does not run back.
                float need = len > 0.0f ? (s.exitTime * len - c.time) / rate : 0.0f;
                if (need <= dt) {
                    // Run exactly up to the exit point, then spend the rest of the step in the
                    // transition, so the result does not depend on the frame rate.
                    need = std::max(need, 0.0f);
                    // Runs while the state is still current, so its events up to the exit point
                    // are queued; once it is fading out it fires none.
                    AdvanceBy(layer, need);
                    layer.current.exitFired = true;
                    StartFade(layer, target, s.exitFade, 0.0f);
                    dt -= need;
                    continue;
                }
            }
        }
        AdvanceBy(layer, dt);
        return;
    }
}

void Animator::AdvanceBy(Layer& layer, float dt) {
    AdvancePlayback(layer.current, dt, true);
    if (!layer.fading) return;
    if (layer.previous.state >= 0) AdvancePlayback(layer.previous, dt, false);
    // Fades follow the animator's speed but not that of the states: at speed 0.5 a 0.25 s fade
    // takes 0.5 s, and at 0 it stands still.
    layer.fadeElapsed += dt * std::fabs(speed);
    if (layer.fadeElapsed >= layer.fadeDuration) {
        layer.fading = false;
        layer.previous = Playback{};
        layer.snapshot.clear();
    }
}

void Animator::AdvancePlayback(Playback& p, float dt, bool fireEvents) {
    float rate = StateRate(p.state);
    float from = p.time;
    p.time += dt * rate;
    // The window excludes its start and includes its end, so an event at 0.1 s fires once when
    // steps run 0 to 0.1 and 0.1 to 0.2. The first advance includes its start too, or an event at
    // time 0 would be lost. Backward playback fires nothing.
    if (fireEvents && rate >= 0.0f) CollectEvents(p, from, p.time, p.eventsFromStart);
    p.eventsFromStart = false;
}

void Animator::CollectEvents(const Playback& p, float from, float to, bool inclusive) {
    const auto& clip = states[p.state].clip;
    if (!clip || clip->events().empty()) return;
    auto due = [&](float t) { return (inclusive ? t >= from : t > from) && t <= to; };
    float len = clip->length();
    // Without looping, event times are compared directly, so time running on past the end does not
    // fire them again.
    if (!clip->loop() || len <= 0.0f) {
        for (const auto& e : clip->events())
            if (due(e.time)) pending_.push_back({e.method, e.arg});
        return;
    }
    // Each cycle shifts the events by one clip length. For a 2 s clip going from 1.9 to 4.1,
    // cycles 0 to 2 are tried, and an event at 0 falls due at 2 and at 4.
    long first = static_cast<long>(std::floor(from / len));
    long last = static_cast<long>(std::floor(to / len));
    // Keeps the latest cycles: when 0 to 9 are spanned, 6 to 9 remain.
    first = std::max(first, last - kMaxEventCycles + 1);
    for (long k = first; k <= last; ++k)
        for (const auto& e : clip->events())
            if (due(e.time + static_cast<float>(k) * len)) pending_.push_back({e.method, e.arg});
}

void Animator::Deliver() {
    if (pending_.empty()) return;
    // Handlers may play states or switch objects off; they see the finished pose of this step.
    std::vector<PendingEvent> events;
    // The queue is empty before the first handler runs, so a handler that calls Step neither
    // resends these events nor disturbs the loop.
    events.swap(pending_);
    for (const auto& e : events) gameObject().SendMessage(e.method, e.arg);
}

// ---------------------------------------------------------------- posing

void Animator::Rebind() {
    bindings_.clear();
    // The caches hold indices into bindings_, so both are cleared together. They refill at the
    // next evaluation, which records rest poses from the hierarchy as it stands then.
    caches_.clear();
    for (Layer& l : layers_)
        if (l.fading && l.previous.state < 0) {
            l.fading = false;  // a snapshot is indexed by binding; it cannot survive a rebind
            l.snapshot.clear();
        }
}

int Animator::BindingFor(const std::string& path) {
    // One binding per path is shared by all clips, which lets fades and layers match their entries
    // by index.
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].path == path) return static_cast<int>(i);
    bindings_.push_back(Binding{path});
    // Resolved at once so that the rest pose is read before Apply first writes through this
    // binding.
    Resolve(bindings_.back());
    return static_cast<int>(bindings_.size() - 1);
}

Transform* Animator::Resolve(Binding& b) {
    Engine& engine = gameObject().engine();
    // The liveness test must come before target is dereferenced, since the object may have been
    // destroyed. One that has left this hierarchy is looked up again by path.
    if (b.target && engine.IsAlive(b.targetId) && b.target->IsChildOf(transform())) return b.target;
    Transform* t = b.path.empty() ? &transform() : transform().Find(b.path);
    if (!t) {
        b.target = nullptr;
        if (!b.warned)
            Log::Warning("Animator on '" + gameObject().name() + "': nothing at path \"" + b.path +
                         "\"");
        b.warned = true;
        return nullptr;
    }
    int64_t id = t->gameObject().GetInstanceID();
    // Finding the same object again keeps its recorded rest pose; reading it anew would store an
    // animated pose as the rest. targetId survives a failed lookup for the same reason.
    if (id != b.targetId) {
        b.rest.position = t->localPosition();
        b.rest.rotation = t->localRotation();
        b.rest.scale = t->localScale();
        b.rest.mask = PartialPose::kPosition | PartialPose::kRotation | PartialPose::kScale;
    }
    b.target = t;
    b.targetId = id;
    return t;
}

const Animator::StateCache& Animator::CacheFor(int state) {
    if (caches_.size() < states.size()) caches_.resize(states.size());
    StateCache& c = caches_[state];
    const AnimationClip* clip = states[state].clip.get();
    // The clip of a state can be replaced while playing, so a different clip or track count
    // rebuilds the list. This may add bindings.
    if (c.clip != clip || (clip && c.trackBinding.size() != clip->tracks().size())) {
        c.clip = clip;
        c.trackBinding.clear();
        if (clip)
            for (const auto& track : clip->tracks())
                c.trackBinding.push_back(BindingFor(track.path));
    }
    return c;
}

void Animator::SampleState(const Playback& p, std::vector<PartialPose>& out) {
    if (p.state < 0) return;
    const auto& clip = states[p.state].clip;
    if (!clip) return;
    const StateCache& cache = CacheFor(p.state);
    float local = clip->LocalTime(p.time);
    const auto& tracks = clip->tracks();
    // Writes by binding index without a bounds check, so out must have been sized after CacheFor
    // ran for this state.
    for (size_t i = 0; i < tracks.size(); ++i) out[cache.trackBinding[i]] = tracks[i].Sample(local);
}

void Animator::EvaluateLayer(Layer& layer, std::vector<PartialPose>& out) {
    // Bind first: sampling must not grow the binding list under a sized pose.
    if (layer.current.state >= 0) CacheFor(layer.current.state);
    if (layer.fading && layer.previous.state >= 0) CacheFor(layer.previous.state);
    size_t n = bindings_.size();
    out.assign(n, PartialPose{});
    SampleState(layer.current, out);
    if (!layer.fading) return;
    // Runs from 0 at the start of the fade to 1 at its end: 0.1 s into a 0.25 s fade gives 0.4.
    float w =
        layer.fadeDuration > 0.0f ? math::Clamp01(layer.fadeElapsed / layer.fadeDuration) : 1.0f;
    // Cleared first because a snapshot can be shorter than n when the new state has added
    // bindings; the entries beyond it keep an empty mask. The caller must not pass sourcePose_ as
    // out.
    sourcePose_.assign(n, PartialPose{});
    if (layer.previous.state >= 0)
        SampleState(layer.previous, sourcePose_);
    else
        for (size_t i = 0; i < n && i < layer.snapshot.size(); ++i)
            sourcePose_[i] = layer.snapshot[i];
    // An entry that only one side animates is blended as well, with the binding's rest pose passed
    // along.
    for (size_t i = 0; i < n; ++i)
        if (sourcePose_[i].mask | out[i].mask)
            out[i] = BlendPoses(sourcePose_[i], out[i], w, bindings_[i].rest);
}

void Animator::Apply() {
    resultPose_.clear();
    for (size_t li = 0; li < layers_.size(); ++li) {
        EvaluateLayer(layers_[li], layerPose_);
        // Evaluating a layer may have added bindings. Growing keeps what lower layers set and
        // gives new entries an empty mask.
        resultPose_.resize(bindings_.size());
        for (size_t i = 0; i < layerPose_.size(); ++i) {
            const PartialPose& p = layerPose_[i];
            if (!p.mask) continue;
            PartialPose& r = resultPose_[i];  // a higher layer overrides the channels it sets
            if (p.mask & PartialPose::kPosition) r.position = p.position;
            if (p.mask & PartialPose::kRotation) r.rotation = p.rotation;
            if (p.mask & PartialPose::kScale) r.scale = p.scale;
            // If layer 0 sets position and rotation and layer 1 only rotation, the result has the
            // position of layer 0 and the rotation of layer 1.
            r.mask |= p.mask;
        }
    }
    for (size_t i = 0; i < resultPose_.size(); ++i) {
        const PartialPose& p = resultPose_[i];
        // An object that no layer animates now keeps the values last written; it is not returned
        // to its rest pose.
        if (!p.mask) continue;
        // Resolved again on each step because the object may have been destroyed or moved since
        // the last one.
        Transform* t = Resolve(bindings_[i]);
        if (!t) continue;
        // Unchanged channels are not written, so a resting pose does not mark the subtree moved.
        if ((p.mask & PartialPose::kPosition) && !SameVec(t->localPosition(), p.position))
            t->SetLocalPosition(p.position);
        if ((p.mask & PartialPose::kRotation) && !SameQuat(t->localRotation(), p.rotation))
            t->SetLocalRotation(p.rotation);
        if ((p.mask & PartialPose::kScale) && !SameVec(t->localScale(), p.scale))
            t->SetLocalScale(p.scale);
    }
}

}  // namespace eng

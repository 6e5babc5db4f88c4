// The engine context and its frame loop; see Engine.h and docs/ARCHITECTURE.md for the steps.
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// Shared by every engine in the process: construction, MakeCurrent and each Frame set it, and the
// statics behind Current read it.
Engine* g_current = nullptr;

// Calls `f` on a parent before its children. OnHierarchyActivated depends on that order, because a
// child's state is computed from the flag its parent has just been given.
template <class F>
void ForEachInHierarchy(GameObject& root, F&& f) {
    f(root);
    // A copy, taken after `f` has run on the parent, so that a callback which changes the child
    // list does not upset the loop.
    std::vector<Transform*> kids = root.transform().children();
    for (Transform* c : kids) ForEachInHierarchy(c->gameObject(), f);
}
}  // namespace

bool IsAliveInstance(int64_t instanceId) {
    return g_current && g_current->IsAlive(instanceId);
}

// config_ is declared before random_, so the seed comes from the filled member and not from the
// moved-from argument.
Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    previousCurrent_ = g_current;
    g_current = this;
    time_.fixedDeltaTime = config_.fixedDeltaTime;
    persistent_ = CreateScene("DontDestroyOnLoad");
    activeScene_ = CreateScene("Untitled");
}

Engine::~Engine() {
    // Scene by scene and root by root, with OnDisable/OnDestroy as in a scene unload. The
    // engine's lists are swept once at the end rather than after every root, so that shutting
    // down costs time in proportion to the objects, not to their square.
    tearingDown_ = true;
    Retired retired;
    std::vector<Scene*> all;
    for (auto& s : scenes_) all.push_back(s.get());
    for (Scene* s : all) {
        // By id: a callback may have destroyed a later root at once, freeing it.
        std::vector<std::pair<int64_t, GameObject*>> roots;
        roots.reserve(s->roots_.size());
        for (GameObject* r : s->roots_) roots.emplace_back(r->GetInstanceID(), r);
        for (auto [id, r] : roots)
            if (auto it = alive_.find(id); it != alive_.end() && it->second == r)
                Retire(r, retired, true);
    }
    // Retire was told to leave the roots in their scenes' lists, so they are taken out here in one
    // pass per scene, before SweepDead frees the objects.
    for (auto& s : scenes_) {
        for (GameObject* r : s->roots_)
            if (retired.objects.count(r) != 0) r->scene_ = nullptr;
        std::erase_if(s->roots_, [&](GameObject* r) { return retired.objects.count(r) != 0; });
    }
    // tearingDown_ is still set, which makes SweepDead stop the routines and invocations that
    // Retire and DisableComponent left alone.
    SweepDead(retired);
    // Later systems were built on the earlier ones (the renderer on the window): they go first.
    while (!systems_.empty()) systems_.pop_back();
    // Puts back the engine that was current before this one, unless another has been made current
    // since.
    if (g_current == this) g_current = previousCurrent_;
}

Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *g_current;
}
Engine* Engine::CurrentOrNull() {
    return g_current;
}
void Engine::MakeCurrent() {
    g_current = this;
}

// The stage lists borrow raw pointers and systems_ owns them. Systems that share a stage run there
// in the order they were added; one that names no stage is never run by the frame but still hears
// of destroyed objects.
void Engine::InsertSystem(std::unique_ptr<System> system) {
    FrameStages stages = system->stages();
    for (FrameStage stage : kFrameStages)
        if (stages.contains(stage))
            stageSystems_[static_cast<size_t>(stage)].push_back(system.get());
    systems_.push_back(std::move(system));
}

// ---------------------------------------------------------------- scenes

Scene* Engine::CreateScene(const std::string& name) {
    // Each scene has its own allocation, so a Scene pointer stays valid when the vector grows.
    scenes_.push_back(std::make_unique<Scene>(name, nextSceneHandle_++));
    return scenes_.back().get();
}

void Engine::SetActiveScene(Scene* scene) {
    if (scene && scene->isLoaded()) activeScene_ = scene;
}

// The persistent scene is never returned, even when asked for by its name. Of several scenes with
// the same name, the one created first wins.
Scene* Engine::FindScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name() == name && s.get() != persistent_) return s.get();
    return nullptr;
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s.get() != persistent_ && s->isLoaded()) out.push_back(s.get());
    return out;
}

void Engine::UnloadSceneNow(Scene* scene) {
    if (!scene || scene == persistent_) return;
    // A copy, because DestroyImmediate takes each root out of scene->roots_ while this loop runs.
    std::vector<GameObject*> roots = scene->roots_;
    for (GameObject* r : roots) DestroyImmediate(r);
    scene->loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& s) { return s.get() == scene; });
    // Keeps the scene allocated until the function returns, after the active scene has been
    // replaced.
    std::unique_ptr<Scene> keep = std::move(*it);
    scenes_.erase(it);
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        for (const auto& s : scenes_)
            if (s.get() != persistent_) {
                activeScene_ = s.get();
                break;
            }
        // There must be an active scene at all times: AddRoot falls back on it when given no
        // scene. If only the persistent scene is left, an empty one is made.
        if (!activeScene_) activeScene_ = CreateScene("Untitled");
    }
}

void Engine::AddRoot(GameObject* object, Scene* scene) {
    if (!scene) scene = activeScene_;
    object->scene_ = scene;
    scene->roots_.push_back(object);
}

void Engine::RemoveRoot(GameObject* object) {
    if (Scene* s = object->scene_) std::erase(s->roots_, object);
    object->scene_ = nullptr;
}

void Engine::MoveObjectToScene(GameObject* object, Scene* scene) {
    if (!object || !scene || object->transform().parent()) return;  // only roots move
    // RemoveRoot finds the old list through scene_, so it must come first. The other way round,
    // the object would be erased from its new scene and stay listed in the old one.
    RemoveRoot(object);
    AddRoot(object, scene);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Scene* scene) {
    // A new object starts as a root of `scene`, or of the active scene when that is null. With a
    // batch open it is also noted for EndBatch to wake.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), NextInstanceId()));
    GameObject* o = objects_.back().get();
    alive_[o->GetInstanceID()] = o;
    AddRoot(o, scene);
    if (batchDepth_ > 0) batchObjects_.push_back(o);
    return o;
}

void Engine::RegisterComponent(Component* c) {
    // Always appended, so a component registered during an update pass lies beyond the count that
    // pass took and waits for the next one.
    components_.push_back(c);
}

// May be called repeatedly: awakened_ lets Awake run once, and enabledRuntime_ lets OnEnable run
// only after a matching OnDisable.
void Engine::WakeComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awakened_) {
        // Set before the call, so that an Awake which leads back here does not run a second time.
        c.awakened_ = true;
        c.Awake();
    }
    // Awake may have switched the object off, disabled or destroyed the component.
    if (c.enabled_ && !c.enabledRuntime_ && !c.destroyed_ && c.gameObject_->activeInHierarchy()) {
        c.enabledRuntime_ = true;
        c.OnEnable();
        // Switching off and on again before Start queues the component twice; RunStarts skips the
        // second entry because started_ is set by then.
        if (!c.started_) pendingStart_.push_back(&c);
    }
}

void Engine::EnableComponent(Component& c) {
    WakeComponent(c);
}

// The early return pairs each OnDisable with an earlier OnEnable. Routines stop here, but delayed
// invocations carry on until the component is destroyed.
void Engine::DisableComponent(Component& c) {
    if (!c.enabledRuntime_) return;
    c.enabledRuntime_ = false;
    c.OnDisable();
    if (!tearingDown_) scheduler_.StopAll(&c);
}

// Works in two passes: flags for the whole hierarchy first, then the waking, so that an Awake sees
// the new state of its children as well.
void Engine::OnHierarchyActivated(GameObject& root) {
    std::vector<GameObject*> woken;
    ForEachInHierarchy(root, [&](GameObject& o) {
        Transform* p = o.transform().parent();
        // A child that is itself switched on under an inactive parent stays inactive: activeSelf_
        // true and parent false give false, and it is not woken.
        bool now = o.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
        if (now && !o.activeInHierarchy_) woken.push_back(&o);
        o.activeInHierarchy_ = now;
    });
    if (batchDepth_ > 0) {
        // Woken when the batch closes, like the objects created in it.
        for (GameObject* o : woken)
            if (std::find(batchObjects_.begin(), batchObjects_.end(), o) == batchObjects_.end())
                batchObjects_.push_back(o);
        return;
    }
    for (GameObject* o : woken) {
        if (!o->activeInHierarchy_) continue;  // switched off again by an earlier Awake
        std::vector<Component*> list;
        // Copied because an Awake may add components to the same object.
        for (auto& c : o->components_) list.push_back(c.get());
        for (Component* c : list) WakeComponent(*c);
    }
}

// Only objects that were active are collected, and every flag is cleared before the first
// OnDisable, so callbacks already see the hierarchy as inactive.
void Engine::OnHierarchyDeactivated(GameObject& root) {
    std::vector<GameObject*> slept;
    ForEachInHierarchy(root, [&](GameObject& o) {
        if (o.activeInHierarchy_) slept.push_back(&o);
        o.activeInHierarchy_ = false;
    });
    for (GameObject* o : slept) {
        std::vector<Component*> list;
        for (auto& c : o->components_) list.push_back(c.get());
        for (Component* c : list) DisableComponent(*c);
    }
}

void Engine::BeginBatch() {
    ++batchDepth_;
}

void Engine::EndBatch() {
    // Only the outermost close wakes anything: with depth 2 the first call leaves 1 and returns,
    // the second reaches 0 and goes on. A call with no open batch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<GameObject*> list;
    // Emptied before any Awake runs, so a batch opened by a callback gathers its own objects.
    list.swap(batchObjects_);
    for (GameObject* o : list) {
        if (!IsAlive(o->GetInstanceID()) || o->pendingDestroy_ || !o->activeInHierarchy_) continue;
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps)
            if (o->activeInHierarchy_) WakeComponent(*c);
    }
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->pendingDestroy_) return;
    if (delay > 0.0f) {
        // Kept by id, not pointer, so the object may die earlier by other means. Until the time
        // comes it is not marked, and lookups still find it. The clock is the scaled one.
        timedDestroys_.push_back({object->GetInstanceID(), time_.time + delay});
        return;
    }
    // The whole hierarchy is marked at once, which hides it from name and tag lookups, but only
    // the top is queued because Retire takes the children along.
    ForEachInHierarchy(*object, [](GameObject& o) { o.pendingDestroy_ = true; });
    destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed()) return;
    component->pendingDestroy_ = true;  // lookups no longer find it
    componentDestroyQueue_.push_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (!object || !IsAlive(object->GetInstanceID())) return;
    Retired retired;
    Retire(object, retired, false);
    SweepDead(retired);
}

// The order is OnDisable, OnDestroy, word to the systems, unlinking, then removal from alive_.
// Nothing is freed here, so the pointers stay usable through all of these steps.
void Engine::Retire(GameObject* object, Retired& retired, bool staysInScene) {
    if (object->activeInHierarchy_) {
        object->activeSelf_ = false;
        OnHierarchyDeactivated(*object);
    }
    std::vector<GameObject*> all;
    // Gathered after the OnDisable calls, since those may have changed which children there are.
    ForEachInHierarchy(*object, [&](GameObject& o) { all.push_back(&o); });
    for (GameObject* o : all) {
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) {
            // A component that never had Awake, such as one on an object that was never active,
            // gets no OnDestroy either.
            if (c->awakened_ && !c->destroyed_) c->OnDestroy();
            c->destroyed_ = true;
            if (!tearingDown_) {
                scheduler_.StopAll(c.get());
                scheduler_.CancelInvoke(c.get());
            }
        }
    }
    // Systems are told only after every OnDestroy in the hierarchy, while the objects can still be
    // found by id.
    for (GameObject* o : all)
        for (auto& s : systems_) s->OnObjectDestroyed(*o);
    if (object->transform().parent()) {
        object->transform().DetachFromParent();
    } else if (!staysInScene) {
        RemoveRoot(object);
    }
    for (GameObject* o : all) {
        retired.objects.insert(o);
        alive_.erase(o->GetInstanceID());
        for (auto& c : o->components_) retired.components.insert(c.get());
    }
}

void Engine::SweepDead(const Retired& retired) {
    if (tearingDown_) {
        // Retire left them running, to stop them all in one pass.
        scheduler_.StopAll(retired.components);
        scheduler_.CancelInvoke(retired.components);
    }
    std::erase_if(batchObjects_, [&](GameObject* g) { return retired.objects.count(g) != 0; });
    // Set to null rather than erased: an update pass may be walking this list by index, and
    // erasing would shift the entries under it. ProcessDestroyQueue closes the gaps later.
    for (auto& c : components_)
        if (c && retired.components.count(c)) c = nullptr;
    for (auto& c : pendingStart_)
        if (c && retired.components.count(c)) c = nullptr;
    // Last, because this frees the objects together with the components they own; the lists above
    // must have let go of them first.
    std::erase_if(objects_, [&](const auto& o) { return retired.objects.count(o.get()) != 0; });
}

// Timed destroys come first, so an object falling due joins destroyQueue_ and goes in this same
// cleanup.
void Engine::ProcessDestroyQueue() {
    for (size_t i = 0; i < timedDestroys_.size();) {
        if (time_.time >= timedDestroys_[i].at) {
            if (GameObject* o = FindByInstanceId(timedDestroys_[i].id)) Destroy(o);
            // `i` stays put, since the next entry slides into this slot.
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Loops until the queue stays empty, so a component queued by an OnDestroy here is also
    // handled this frame.
    while (!componentDestroyQueue_.empty()) {
        std::vector<Component*> list;
        list.swap(componentDestroyQueue_);
        for (Component* c : list) {
            GameObject* o = c->gameObject_;
            if (!IsAlive(o->GetInstanceID())) continue;
            auto it = std::find_if(o->components_.begin(), o->components_.end(),
                                   [&](const auto& p) { return p.get() == c; });
            if (it == o->components_.end() || c->destroyed_) continue;
            DisableComponent(*c);
            if (c->awakened_) c->OnDestroy();
            c->destroyed_ = true;
            scheduler_.StopAll(c);
            scheduler_.CancelInvoke(c);
            std::replace(components_.begin(), components_.end(), c,
                         static_cast<Component*>(nullptr));
            std::replace(pendingStart_.begin(), pendingStart_.end(), c,
                         static_cast<Component*>(nullptr));
            o->components_.erase(it);
        }
    }
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> list;
        list.swap(destroyQueue_);
        for (GameObject* o : list)
            if (IsAlive(o->GetInstanceID())) DestroyImmediate(o);
    }
    // No update pass is running during the Cleanup stage, so the null entries can now be dropped
    // and the indexes may shift.
    std::erase(components_, nullptr);
}

// A linear search in creation order; the first match wins, and inactive objects or those waiting
// for destruction are passed over.
GameObject* Engine::FindObject(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->pendingDestroy_ && o->name() == name) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->pendingDestroy_ && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->pendingDestroy_ && o->tag() == tag) out.push_back(o.get());
    return out;
}

// Unlike the name and tag lookups, this also finds inactive objects and those queued for
// destruction. An id is gone once Retire has finished with it.
GameObject* Engine::FindByInstanceId(int64_t id) const {
    auto it = alive_.find(id);
    return it == alive_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- the frame

void Engine::RunStarts() {
    // Repeats until nothing is queued, so a component enabled from within a Start gets its own
    // Start in the same call.
    while (!pendingStart_.empty()) {
        std::vector<Component*> list;
        list.swap(pendingStart_);
        for (Component* c : list) {
            if (!c || c->started_ || c->destroyed_) continue;
            if (!c->enabledRuntime_) continue;  // starts when it is enabled again
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunSystems(FrameStage stage) {
    for (System* s : stageSystems_[static_cast<size_t>(stage)]) s->RunStage(stage);
}

// Carries unused time over between frames: with a step of 0.02, an empty accumulator and a `dt` of
// 0.05, two steps run and 0.01 remains. When the cap is hit with a step or more left over, the
// remainder is cut to 0.01998, just short of another step.
void Engine::RunFixedSteps(float dt) {
    const double step = time_.fixedDeltaTime;
    if (step <= 0.0) return;
    accumulator_ += dt;
    int steps = 0;
    float frameDelta = time_.deltaTime;
    // The small allowance lets a step run when rounding has left the sum a hair below it.
    while (accumulator_ + 1e-9 >= step && steps < time_.maxFixedStepsPerFrame) {
        time_.inFixedStep = true;
        // Code that reads deltaTime inside a fixed step gets the step length; the frame's value is
        // put back after the loop.
        time_.deltaTime = static_cast<float>(step);
        // The count is taken once and entries are read by index, because a callback may add
        // components and make the vector reallocate.
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && c->enabledRuntime_ && c->started_ && !c->destroyed_) c->FixedUpdate();
        }
        RunSystems(FrameStage::FixedSteps);
        scheduler_.ResumeFixedPass();
        time_.fixedTime += step;
        accumulator_ -= step;
        ++steps;
        time_.inFixedStep = false;
        // Components that came up during this step get their Start before the next step's
        // FixedUpdate.
        RunStarts();
    }
    // A stall slows the game down instead of spiralling: drop what the cap left over.
    if (steps == time_.maxFixedStepsPerFrame && accumulator_ >= step) accumulator_ = step * 0.999;
    time_.deltaTime = frameDelta;
}

void Engine::RunComponentUpdates() {
    // Start must come before a component's first Update. One enabled during the pass below has
    // started_ still false and is skipped until Start has run.
    RunStarts();
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enabledRuntime_ && c->started_ && !c->destroyed_) c->Update();
    }
    scheduler_.ResumeUpdatePass(time_.time, time_.unscaledTime);
    scheduler_.RunInvokes(time_.time);
}

void Engine::RunComponentLateUpdates() {
    // No Starts are run here, so a component first enabled during Updates gets no LateUpdate this
    // frame.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enabledRuntime_ && c->started_ && !c->destroyed_) c->LateUpdate();
    }
}

// The engine's own work for a stage comes before that of the systems. FixedSteps and Cleanup
// return early because they have already run their systems themselves.
void Engine::RunStage(FrameStage stage, float unscaledDt) {
    switch (stage) {
        case FrameStage::FixedSteps:
            RunStarts();
            RunFixedSteps(time_.deltaTime);  // the systems of this stage run inside each step
            return;
        case FrameStage::Updates:
            RunComponentUpdates();
            break;
        case FrameStage::LateUpdates:
            RunComponentLateUpdates();
            break;
        case FrameStage::EndOfFrame:
            scheduler_.ResumeEndOfFramePass();
            break;
        case FrameStage::Cleanup:
            // Before the destroy queue, so these systems still see the objects that are about to
            // go.
            RunSystems(stage);
            ProcessDestroyQueue();
            input_.EndFrame(unscaledDt);  // this frame's key and touch edges end with it
            return;
        default:
            break;
    }
    RunSystems(stage);
}

void Engine::Frame(float dt) {
    g_current = this;
    // A long stall counts as maximumDeltaTime at most, and a negative time as zero.
    dt = std::clamp(dt, 0.0f, time_.maximumDeltaTime);
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    // With `dt` 0.02 and a timeScale of 0.5, game time advances 0.01 and unscaled time 0.02. At
    // scale 0 no time is added towards fixed steps, but Updates still run.
    time_.deltaTime = dt * time_.timeScale;
    time_.frameDeltaTime = time_.deltaTime;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;

    // Input given between frames (the console, tests) counts for this frame: last frame's edges
    // were cleared when it ended.
    using Clock = std::chrono::steady_clock;
    for (FrameStage stage : kFrameStages) {
        if (!drawing_ && IsDrawingStage(stage)) {
            // Zeroed so that a skipped stage does not keep showing the time of the last frame that
            // was drawn.
            stageSeconds_[static_cast<size_t>(stage)] = 0.0;
            continue;
        }
        Clock::time_point start = Clock::now();
        RunStage(stage, dt);
        stageSeconds_[static_cast<size_t>(stage)] =
            std::chrono::duration<double>(Clock::now() - start).count();
    }
}

void Engine::RunFrames(int count) {
    // A Quit during a frame lets that frame finish and prevents the next.
    for (int i = 0; i < count && !quit_; ++i) Frame(config_.headlessFrameTime);
}

void Engine::RunSeconds(float seconds) {
    // Rounds up to whole frames: at 1/60, 0.06 seconds is 3.6 and gives 4. The small subtraction
    // keeps a quotient like 60.00001 from becoming 61.
    int frames = static_cast<int>(std::ceil(seconds / config_.headlessFrameTime - 1e-4));
    RunFrames(frames);
}

}  // namespace eng

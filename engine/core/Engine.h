// The engine context: objects, scenes, time, random numbers, routines, input, assets and the
// backend systems, and the frame loop that calls every component's hooks in order.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FrameStage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace eng {

struct EngineConfig {
    bool headless = true;
    uint32_t seed = 12345;
    float fixedDeltaTime = 0.02f;
    float headlessFrameTime = 1.0f / 60.0f;  // the frame time of RunFrames/RunSeconds
    std::string contentDir;                  // built scenes, templates and assets
    std::string dataDir;                     // the settings store and the log
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that game code reaches through statics (the most recently created live one).
    static Engine& Current();
    static Engine* CurrentOrNull();
    void MakeCurrent();

    const EngineConfig& config() const { return config_; }
    TimeState& time() { return time_; }
    RandomGenerator& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    InputState& input() { return input_; }
    AssetLibrary& assets() { return assets_; }

    // ---- systems ----
    template <class S>
    S* AddSystem(std::unique_ptr<S> system) {
        S* raw = system.get();
        systemsByType_[typeid(S)] = raw;
        InsertSystem(std::move(system));
        return raw;
    }
    template <class S>
    S* GetSystem() const {
        auto it = systemsByType_.find(typeid(S));
        return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // ---- scenes ----
    Scene* CreateScene(const std::string& name);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene);
    /// The scene of objects kept across single loads.
    Scene* persistentScene() const { return persistent_; }
    Scene* FindScene(const std::string& name) const;
    std::vector<Scene*> loadedScenes() const;
    /// Destroys every object of the scene now (OnDisable, OnDestroy) and forgets the scene.
    void UnloadSceneNow(Scene* scene);
    void MoveObjectToScene(GameObject* root, Scene* scene);

    // ---- objects ----
    GameObject* CreateObject(std::string name, Scene* scene = nullptr);
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    /// Deletes at once: only for engine code that must not wait for the end of the frame.
    void DestroyImmediate(GameObject* object);
    GameObject* FindObject(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject* FindByInstanceId(int64_t id) const;
    bool IsAlive(int64_t instanceId) const { return alive_.count(instanceId) != 0; }
    /// Every live object in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_)
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }

    /// While a batch is open, components added to objects do not wake; closing the last batch
    /// wakes every object created in it (Awake and OnEnable, in creation order). Loading a file
    /// or copying a template uses this so that references are set before Awake runs.
    void BeginBatch();
    void EndBatch();

    // ---- the frame ----
    /// One frame of `dt` real seconds (clamped), through every stage of FrameStage in order.
    void Frame(float dt);
    /// Seconds of CPU time the last frame spent in each stage, indexed by FrameStage.
    const std::array<double, kFrameStageCount>& stageSeconds() const { return stageSeconds_; }
    /// Off: frames leave out the drawing stages (a headless run that nobody watches). The game's
    /// state comes out the same either way; only the picture and the draw counts are missing.
    void SetDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    /// Frames of the configured headless frame time.
    void RunFrames(int count);
    void RunSeconds(float seconds);
    /// Set by Quit(); the app's loop stops.
    bool quitRequested() const { return quit_; }
    void Quit() { quit_ = true; }

    // ---- used by GameObject and Component ----
    void RegisterComponent(Component* c);
    void WakeComponent(Component& c);  // Awake (once) and OnEnable if enabled
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void OnHierarchyActivated(GameObject& root);
    void OnHierarchyDeactivated(GameObject& root);
    int64_t NextInstanceId() { return nextId_++; }
    void AddRoot(GameObject* object, Scene* scene);
    void RemoveRoot(GameObject* object);
    bool inBatch() const { return batchDepth_ > 0; }

  private:
    void InsertSystem(std::unique_ptr<System> system);
    void RunStage(FrameStage stage, float unscaledDt);
    void RunSystems(FrameStage stage);
    void RunFixedSteps(float dt);
    void RunComponentUpdates();
    void RunComponentLateUpdates();
    void RunStarts();
    void ProcessDestroyQueue();
    void DeleteObject(GameObject* object);
    /// What Retire took out of play and SweepDead then frees.
    struct Retired {
        std::unordered_set<const GameObject*> objects;
        std::unordered_set<const Component*> components;
    };
    /// Disables and destroys `object` and its children (OnDisable, OnDestroy, systems told) and
    /// takes them out of play; their memory stays until SweepDead. With `staysInScene` a root
    /// keeps its place in its scene's list, for a caller that empties the lists itself.
    void Retire(GameObject* object, Retired& retired, bool staysInScene);
    /// Drops the retired objects and components from the engine's lists in one pass and frees
    /// them.
    void SweepDead(const Retired& retired);

    EngineConfig config_;
    TimeState time_;
    RandomGenerator random_;
    Scheduler scheduler_;
    InputState input_;
    AssetLibrary assets_;
    std::vector<std::unique_ptr<System>> systems_;  // in the order they were added
    std::array<std::vector<System*>, kFrameStageCount> stageSystems_;
    std::array<double, kFrameStageCount> stageSeconds_{};
    std::unordered_map<std::type_index, System*> systemsByType_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    int nextSceneHandle_ = 1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<int64_t, GameObject*> alive_;
    std::vector<Component*> components_;  // creation order, for the update passes
    std::vector<Component*> pendingStart_;
    struct TimedDestroy {
        int64_t id;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<GameObject*> batchObjects_;
    int batchDepth_ = 0;
    int64_t nextId_ = 1;
    double accumulator_ = 0.0;
    bool quit_ = false;
    bool drawing_ = true;
    bool tearingDown_ = false;  // routines and invocations are then stopped all at once
    Engine* previousCurrent_ = nullptr;
};

}  // namespace eng

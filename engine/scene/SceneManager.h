// Scene loading: single and additive, at once or asynchronously with progress and activation,
// asynchronous unloads, queries by name, and the static facade game code calls.
// Files are read and parsed on a worker thread; objects are made only on the main thread, in the
// frame's scene-loading stage.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"

namespace eng {

class RemoteContent;
class SceneDocument;

enum class LoadSceneMode {
    Single,   // every other scene goes, except the kept objects (persistent scene)
    Additive  // beside the scenes already loaded
};

class SceneManager : public System {
  public:
    using Builder = std::function<void(Scene&)>;
    using SceneLoaded = std::function<void(Scene&, LoadSceneMode)>;
    using SceneUnloaded = std::function<void(Scene&)>;

    /// Scenes come from `<contentDir>/scenes/<name>.json`; templates in `<contentDir>/templates`
    /// are read at once and added to the engine's assets.
    explicit SceneManager(Engine& engine);
    ~SceneManager() override;

    /// Scene loading runs after LateUpdate, effects and audio.
    FrameStages stages() const override { return {FrameStage::SceneLoading}; }
    void RunStage(FrameStage) override { AdvanceLoads(); }
    /// Advances the queued loads and unloads (the frame's scene-loading stage).
    void AdvanceLoads();

    // ---- sources ----
    /// A scene made by code (tests, tools); it wins over a file of the same name.
    void RegisterBuilder(const std::string& name, Builder builder);
    /// The file a scene name maps to.
    std::string ScenePath(const std::string& name) const;
    /// Reads every template file of a folder into the assets; returns how many were read.
    int LoadTemplates(const std::string& folder);

    // ---- loading ----
    /// Loads now, in one go. Not for component hooks: a single load destroys the caller.
    /// Returns the new scene, or null (with one error line) if nothing was loaded.
    Scene* LoadNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads in this frame's scene-loading step (the next one if that has passed).
    void RequestLoad(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Reads the file on a worker; progress climbs to 0.9, stays there while
    /// allowSceneActivation is false, and reaches 1 (done) when the objects are made, at the
    /// earliest in the frame after it reached 0.9. Loads finish in the order they were asked for.
    std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name,
                                              LoadSceneMode mode = LoadSceneMode::Single);
    /// Destroys the scene's objects in the next scene-loading step; the last scene cannot go.
    std::shared_ptr<AsyncOperation> UnloadAsync(Scene* scene);
    std::shared_ptr<AsyncOperation> UnloadAsync(const std::string& name);
    /// Loads and unloads still in the queue.
    int pendingCount() const { return static_cast<int>(queue_.size() + requested_.size()); }

    // ---- content fetched when first needed (the browser page) ----
    /// Scenes the list names are fetched before they are read: their asynchronous loads report
    /// the download as progress, and requested loads wait for it. A browser build finds its list
    /// in the content folder by itself.
    void UseRemoteContent(std::unique_ptr<RemoteContent> remote);
    RemoteContent* remoteContent() const { return remote_.get(); }

    // ---- queries ----
    Scene* FindLoaded(const std::string& name) const;
    bool IsSceneLoaded(const std::string& name) const { return FindLoaded(name) != nullptr; }
    Engine& engine() const { return engine_; }

    // ---- callbacks ----
    int AddLoadedListener(SceneLoaded listener);
    int AddUnloadedListener(SceneUnloaded listener);
    void RemoveListener(int id);

    // ---- the static facade: the current engine's scene manager ----
    /// The current engine's scene manager, or null if it has none.
    static SceneManager* Instance();
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static bool IsLoaded(const std::string& name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    /// Moves a root object (and its hierarchy) into another loaded scene.
    static bool MoveGameObjectToScene(GameObject* object, Scene* scene);
    static int AddSceneLoaded(SceneLoaded listener);
    static void RemoveSceneListener(int id);

  private:
    struct Request;
    enum class Source { None, Builder, File };

    Source Find(const std::string& name) const;
    void StartRead(Request& r);
    void Advance(Request& r);
    bool Activate(Request& r);
    Scene* Create(const std::string& name, LoadSceneMode mode, const Builder* builder,
                  const SceneDocument* doc);
    void Unload(Scene* scene);
    static std::shared_ptr<AsyncOperation> DoneOperation();

    bool Fetching(const std::string& name) const;

    Engine& engine_;
    std::unique_ptr<RemoteContent> remote_;
    std::map<std::string, Builder> builders_;
    std::deque<std::unique_ptr<Request>> queue_;                    // asynchronous, in order
    std::vector<std::pair<std::string, LoadSceneMode>> requested_;  // RequestLoad
    std::vector<std::pair<int, SceneLoaded>> loaded_;
    std::vector<std::pair<int, SceneUnloaded>> unloaded_;
    int nextListener_ = 1;
};

}  // namespace eng

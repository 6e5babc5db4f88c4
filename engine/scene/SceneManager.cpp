// Scene loading. A load is a queue entry: a worker reads and parses the file, the main thread
// checks it, and the objects are made in the scene-loading step once activation is allowed.
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include "engine/scene/RemoteContent.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneReader.h"
#include "engine/scene/Template.h"

namespace eng {
namespace {

// Progress of a load: the worker's part up to kParsed, the main thread's check up to kReady.
constexpr float kStarted = 0.05f;
// These steps must rise from kStarted to kReady, or a load's progress would run backwards.
constexpr float kFileRead = 0.3f;
constexpr float kParsed = 0.8f;
// The bar rests here while a finished load waits for its turn or for permission to activate.
constexpr float kReady = 0.9f;

// A browser build without threads cannot start a worker (std::async would never return there):
// its files are read on the main thread, in the step a threaded headless run finds them ready.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kLoadThreads = false;
#else
constexpr bool kLoadThreads = true;
#endif

// Shared by the worker and the main thread. Only progress is atomic and may be read at any time;
// json and error belong to the worker until its future is ready.
struct WorkerResult {
    std::atomic<float> progress{kStarted};
    nlohmann::json json;
    std::string error;
};

// Runs on the worker, so it touches nothing but its path and result. Errors are stored instead of
// logged; the main thread reports them when the load's turn comes.
void ReadAndParse(const std::string& path, WorkerResult& out) {
    std::string text, why;
    if (!OutsideFile::Read(path, kMaxSceneFileBytes, text, why)) {
        out.error = SceneFileError(path, "", "", why);
        return;
    }
    out.progress = kFileRead;
    // After a parse error progress stays at kFileRead and the error text tells the outcome.
    if (SceneDocument::ParseJson(text, path, out.json, out.error)) out.progress = kParsed;
}

}  // namespace

// One entry of the queue. A file load goes from fetching (if remote) to running, then gets its doc
// and becomes ready; a builder load becomes ready at once. A non-empty error ends either path.
struct SceneManager::Request {
    enum class Kind { Load, Unload };
    Kind kind = Kind::Load;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    // Shared with the caller, who may keep it long after the entry has left the queue.
    std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
    Source source = Source::None;
    std::string path;
    std::shared_ptr<WorkerResult> worker;
    std::future<void> running;
    std::shared_ptr<const SceneDocument> doc;
    bool fetching = false;  // its files are still on their way
    std::string error;
    bool ready = false;
    // The frame in which the load became ready; Activate waits for a later one.
    int64_t readyFrame = -1;
    int sceneHandle = 0;  // unloads: the scene, found again by handle (it may be gone by then)
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    const std::string& content = engine_.config().contentDir;
    if (!content.empty()) {
        // With an error code, a missing folder simply reads as false instead of throwing.
        std::error_code ec;
        std::string folder = content + "/templates";
        if (std::filesystem::is_directory(folder, ec)) LoadTemplates(folder);
#ifdef __EMSCRIPTEN__
        // The page serves the files it did not preload from its "content" folder.
        if (std::filesystem::is_regular_file(content + "/" + RemoteContent::kListFile, ec))
            UseRemoteContent(std::make_unique<RemoteContent>(
                content, RemoteContent::BrowserFetcher("content/")));
#endif
    }
}

// Entries still queued are dropped without a call to Finish, and a deferred read that never
// started does not run.
SceneManager::~SceneManager() {
    // Futures of std::async wait for their workers here.
    queue_.clear();
}

// Loads that wait for files ask remote_ again at each step, so it must not become null while one
// of them is waiting.
void SceneManager::UseRemoteContent(std::unique_ptr<RemoteContent> remote) {
    remote_ = std::move(remote);
}

// A builder needs no files, so its name never counts as fetching. A true result implies that
// remote_ is set, which callers rely on when they use it right after.
bool SceneManager::Fetching(const std::string& name) const {
    return remote_ && !builders_.count(name) && remote_->Pending(name);
}

// Registering a name again replaces its builder, also for loads already queued, since Activate
// looks the builder up by name.
void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

// With the content folder "content", "Level1" becomes "content/scenes/Level1.json"; with none it
// is "scenes/Level1.json", relative to the working directory.
std::string SceneManager::ScenePath(const std::string& name) const {
    const std::string& content = engine_.config().contentDir;
    return (content.empty() ? std::string() : content + "/") + "scenes/" + name + ".json";
}

int SceneManager::LoadTemplates(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Looks at the folder itself, not at folders below it. If it cannot be opened, ec is set and
    // the loop has nothing to visit.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (ec) {
        Log::Error(folder + ": cannot read the template folder (" + ec.message() + ")");
        return 0;
    }
    // Directory order is unspecified; sorting adds the templates in the same order on each run.
    std::sort(files.begin(), files.end());
    int count = 0;
    // A file that yields no template is left out of the count and does not stop the others.
    for (const auto& f : files)
        if (auto t = Template::FromFile(f.string())) {
            engine_.assets().Add(t);
            ++count;
        }
    return count;
}

SceneManager::Source SceneManager::Find(const std::string& name) const {
    if (builders_.count(name)) return Source::Builder;
    std::error_code ec;
    if (std::filesystem::is_regular_file(ScenePath(name), ec)) return Source::File;
    return Source::None;
}

// What a refused request returns: an operation already finished, so that callers waiting on it go
// on without a null check.
std::shared_ptr<AsyncOperation> SceneManager::DoneOperation() {
    auto op = std::make_shared<AsyncOperation>();
    op->Finish();
    return op;
}

// ---------------------------------------------------------------- loading

Scene* SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    Source source = Find(name);
    if (source == Source::None) {
        Log::Error("LoadScene: unknown scene \"" + name + "\" (no builder and no file " +
                   ScenePath(name) + ")");
        return nullptr;
    }
    // Create gets either a builder or a document, never both.
    if (source == Source::Builder) return Create(name, mode, &builders_.at(name), nullptr);
    if (Fetching(name)) {
        // Nothing here may wait for a download; RequestLoad and LoadAsync do.
        Log::Error("LoadScene: \"" + name + "\" has not been fetched yet; load it asynchronously");
        return nullptr;
    }
    std::string error;
    auto doc = SceneDocument::Load(ScenePath(name), error);
    if (!doc) {
        Log::Error(error);
        return nullptr;
    }
    return Create(name, mode, nullptr, doc.get());
}

// Only notes the wish; AdvanceLoads carries it out through LoadNow. A caller can thus ask for a
// new scene from code that belongs to the current one.
void SceneManager::RequestLoad(const std::string& name, LoadSceneMode mode) {
    if (Find(name) == Source::None) {
        Log::Error("LoadScene: unknown scene \"" + name + "\" (no builder and no file " +
                   ScenePath(name) + ")");
        return;
    }
    // The download starts now, even if earlier requests will hold this load back.
    if (Fetching(name)) remote_->Request(name);
    requested_.emplace_back(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(const std::string& name,
                                                        LoadSceneMode mode) {
    Source source = Find(name);
    if (source == Source::None) {
        Log::Error("LoadSceneAsync: unknown scene \"" + name + "\" (no builder and no file " +
                   ScenePath(name) + ")");
        return DoneOperation();
    }
    auto r = std::make_unique<Request>();
    r->name = name;
    r->mode = mode;
    r->source = source;
    // A builder load takes neither branch: there is nothing to read, and the first Advance makes
    // it ready.
    if (source == Source::File && Fetching(name)) {
        r->fetching = true;
        remote_->Request(name);
    } else if (source == Source::File) {
        StartRead(*r);
    }
    // Copied out first, because r is empty once it has moved into the queue.
    auto op = r->op;
    queue_.push_back(std::move(r));
    return op;
}

// Must run only when the scene's files are in place: LoadAsync calls it for local files, Advance
// once a download is complete.
void SceneManager::StartRead(Request& r) {
    r.path = ScenePath(r.name);
    r.worker = std::make_shared<WorkerResult>();
    // The task owns its path and a share of the result, so it never touches the Request, which the
    // main thread goes on changing. A deferred task runs inside the wait() in Advance.
    r.running = std::async(kLoadThreads ? std::launch::async : std::launch::deferred,
                           [worker = r.worker, path = r.path] { ReadAndParse(path, *worker); });
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadAsync(Scene* scene) {
    auto loaded = engine_.loadedScenes();
    // The pointer is only compared with the loaded scenes before this test passes, so one to a
    // scene already gone is refused without being followed.
    if (!scene || std::find(loaded.begin(), loaded.end(), scene) == loaded.end()) {
        Log::Error("UnloadSceneAsync: the scene is not loaded");
        return DoneOperation();
    }
    if (loaded.size() == 1) {
        Log::Error("UnloadSceneAsync: \"" + scene->name() +
                   "\" is the last loaded scene and stays");
        return DoneOperation();
    }
    auto r = std::make_unique<Request>();
    r->kind = Request::Kind::Unload;
    r->name = scene->name();
    // The handle is kept instead of the pointer because entries ahead in the queue may remove the
    // scene first.
    r->sceneHandle = scene->handle();
    auto op = r->op;
    queue_.push_back(std::move(r));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadAsync(const std::string& name) {
    Scene* scene = FindLoaded(name);
    if (!scene) {
        Log::Error("UnloadSceneAsync: no loaded scene is named \"" + name + "\"");
        return DoneOperation();
    }
    return UnloadAsync(scene);
}

// One loading step: first the requested loads, then progress for the whole queue, then activation
// from its front.
void SceneManager::AdvanceLoads() {
    // Requested loads run in the order asked for; one whose files are still on their way holds
    // back the ones after it.
    std::vector<std::pair<std::string, LoadSceneMode>> now;
    // Loading runs builders and listeners that may request more loads. Those go into the emptied
    // list and wait for the next step, so the list walked here does not change.
    now.swap(requested_);
    for (size_t i = 0; i < now.size(); ++i) {
        const auto& [name, mode] = now[i];
        if (Fetching(name)) {
            // A failed download drops only this request; the ones after it still get their turn.
            if (const std::string why = remote_->Error(name); !why.empty()) {
                Log::Error("LoadScene: \"" + name + "\" could not be fetched: " + why);
                continue;
            }
            // Put back in front of requests made during this step: with A, B, C asked for and B
            // still on its way, A loads, and B and C return ahead of a D that A's listener asked
            // for.
            requested_.insert(requested_.begin(), now.begin() + static_cast<long>(i), now.end());
            break;
        }
        LoadNow(name, mode);
    }

    // All entries move on, so reads and downloads overlap; only activation is strictly in order.
    for (auto& r : queue_) Advance(*r);
    while (!queue_.empty()) {
        // Refers to the Request itself, not to its slot in the queue, so entries added by
        // listeners during Activate do not disturb it.
        Request& head = *queue_.front();
        // An entry that is not done blocks those behind it, even ones that are ready.
        if (!Activate(head)) break;
        // Taken off the queue before Finish, so that the entry is already gone when its operation
        // reports the end.
        std::unique_ptr<Request> done = std::move(queue_.front());
        queue_.pop_front();
        done->op->Finish();
    }
}

// Takes a load as far as it can go in this step. It waits for the worker only in headless runs and
// builds without threads. Unloads and entries already ready or failed need nothing here.
void SceneManager::Advance(Request& r) {
    if (r.kind != Request::Kind::Load || r.ready || !r.error.empty()) return;
    if (r.fetching) {
        if (std::string why = remote_->Error(r.name); !why.empty()) {
            r.error = "LoadSceneAsync: \"" + r.name + "\" could not be fetched: " + why;
            return;
        }
        // With half of the bytes arrived the bar stands at 0.8 * 0.5 = 0.4.
        if (remote_->Pending(r.name)) {
            // The download is most of such a load: it fills the bar up to the parse.
            r.op->SetProgress(std::max(r.op->progress(), kParsed * remote_->Arrived(r.name)));
            return;
        }
        // The read starts in the step that finds the download complete, and the code below looks
        // at it at once.
        r.fetching = false;
        StartRead(r);
    }
    if (r.source == Source::File) {
        // Headless runs are repeatable to the bit: there a load is always ready in the first
        // loading step after the request, however fast or slow the worker was.
        // A build without threads reads the file here, in that same step.
        if (engine_.config().headless || !kLoadThreads) r.running.wait();
        // A poll that does not block. A deferred task would report "deferred" here for ever, which
        // is one more reason for the wait above.
        if (r.running.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            // The larger value wins because a fetched scene may already stand near 0.8 while its
            // new worker starts at 0.05.
            r.op->SetProgress(std::max(r.op->progress(), r.worker->progress.load()));
            return;
        }
        // Rethrows an exception that escaped the worker and uses the future up. It cannot be
        // reached twice: from here the load ends up ready or with an error, and Advance then
        // returns at the top.
        r.running.get();
        if (!r.worker->error.empty()) {
            r.error = std::move(r.worker->error);
            return;
        }
        r.op->SetProgress(kParsed);
        // Type lookups stay on the main thread, where types are registered.
        r.doc = SceneDocument::FromJson(std::move(r.worker->json), r.path, r.error);
        r.worker.reset();
        // FromJson has put the reason into r.error, which Activate will log.
        if (!r.doc) return;
    }
    r.ready = true;
    r.readyFrame = engine_.time().frameCount;
    r.op->SetProgress(kReady);
}

// Returns true when the entry is finished, whether it succeeded or not, and false to keep it at
// the front for another step.
bool SceneManager::Activate(Request& r) {
    if (r.kind == Request::Kind::Unload) {
        auto loaded = engine_.loadedScenes();
        auto it = std::find_if(loaded.begin(), loaded.end(),
                               [&](Scene* s) { return s->handle() == r.sceneHandle; });
        if (it == loaded.end()) {
            Log::Warning("UnloadSceneAsync: \"" + r.name + "\" was already gone");
        } else if (loaded.size() == 1) {
            // Checked again because the count may have changed since the request: with two scenes
            // loaded, unloading both passes UnloadAsync twice, and the second one is stopped here.
            Log::Error("UnloadSceneAsync: \"" + r.name + "\" is the last loaded scene and stays");
        } else {
            Unload(*it);
        }
        return true;
    }
    // Comes before the activation test, so a failed load ends even if its caller holds activation
    // back; otherwise it would block the queue.
    if (!r.error.empty()) {
        Log::Error(r.error);
        return true;  // done, nothing loaded
    }
    // Activation comes at the earliest one frame after 0.9, and never while it is held back.
    if (!r.ready || !r.op->allowSceneActivation || r.readyFrame >= engine_.time().frameCount)
        return false;
    const Builder* builder = r.source == Source::Builder ? &builders_.at(r.name) : nullptr;
    // The entry counts as done even if Create returns null; Create has cleaned up by then.
    Create(r.name, r.mode, builder, r.doc.get());
    r.doc.reset();
    return true;
}

// Makes the scene from exactly one of builder and doc, the other being null. Returns null only if
// the reader fails, and then the scenes loaded before are still there, because they are unloaded
// only after success.
Scene* SceneManager::Create(const std::string& name, LoadSceneMode mode, const Builder* builder,
                            const SceneDocument* doc) {
    Scene* scene = engine_.CreateScene(name);
    scene->source = builder ? "builder \"" + name + "\"" : doc->source();
    // A differing name in the file is only worth a warning; the requested name is the one the
    // scene gets.
    if (doc && !doc->name().empty() && doc->name() != name)
        Log::Warning(doc->source() + ": the file names its scene \"" + doc->name() +
                     "\", loaded as \"" + name + "\"");
    Scene* previousActive = engine_.activeScene();

    // One batch around the new objects and the old scenes' end, so that the new scene wakes
    // after the old one is gone (a returning singleton finds only the kept instance).
    engine_.BeginBatch();
    bool ok = true;
    if (builder) {
        engine_.SetActiveScene(scene);  // objects the builder makes without a scene land here
        (*builder)(*scene);
    } else {
        SceneReader reader(engine_);
        ReadTarget target;
        target.scene = scene;
        reader.Read(*doc, target);  // logs its own error
        ok = reader.error().empty();
    }
    if (!ok) {
        // The batch is closed on this path too. The engine's own unload is used instead of Unload,
        // so listeners do not hear of the end of a scene that was never announced.
        engine_.EndBatch();
        engine_.UnloadSceneNow(scene);
        engine_.SetActiveScene(previousActive);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        for (Scene* other : engine_.loadedScenes())
            if (other != scene) Unload(other);
        engine_.SetActiveScene(scene);
    } else {
        // An additive load leaves the active scene as it was, undoing the switch made for the
        // builder.
        engine_.SetActiveScene(previousActive);
    }
    engine_.EndBatch();

    // Runs after the batch has ended. Since the list is a copy, a listener removed by an earlier
    // one is still called this time.
    auto listeners = loaded_;  // a listener may add or remove listeners
    for (auto& [id, fn] : listeners)
        if (fn) fn(*scene, mode);
    return scene;
}

// Listeners run first, while the scene still exists and can be looked at.
void SceneManager::Unload(Scene* scene) {
    auto listeners = unloaded_;
    for (auto& [id, fn] : listeners)
        if (fn) fn(*scene);
    engine_.UnloadSceneNow(scene);
}

// ---------------------------------------------------------------- queries and callbacks

Scene* SceneManager::FindLoaded(const std::string& name) const {
    Scene* s = engine_.FindScene(name);
    return s && s->isLoaded() ? s : nullptr;
}

// Both kinds of listener draw ids from one counter, so an id names one entry across the two lists
// and RemoveListener can search both.
int SceneManager::AddLoadedListener(SceneLoaded listener) {
    loaded_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

int SceneManager::AddUnloadedListener(SceneUnloaded listener) {
    unloaded_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SceneManager::RemoveListener(int id) {
    std::erase_if(loaded_, [id](const auto& p) { return p.first == id; });
    std::erase_if(unloaded_, [id](const auto& p) { return p.first == id; });
}

// ---------------------------------------------------------------- the static facade

SceneManager* SceneManager::Instance() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<SceneManager>() : nullptr;
}

namespace {
// Names the calling function in the log when there is no manager and passes the null on; each
// caller then returns its own harmless result.
SceneManager* Require(const char* what) {
    SceneManager* m = SceneManager::Instance();
    if (!m) Log::Error(std::string(what) + ": the running engine has no scene manager");
    return m;
}
}  // namespace

// Returns before anything is loaded; the change of scene happens in a later AdvanceLoads.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (SceneManager* m = Require("LoadScene")) m->RequestLoad(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    SceneManager* m = Require("LoadSceneAsync");
    return m ? m->LoadAsync(name, mode) : DoneOperation();
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    SceneManager* m = Require("UnloadSceneAsync");
    return m ? m->UnloadAsync(name) : DoneOperation();
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    SceneManager* m = Require("UnloadSceneAsync");
    return m ? m->UnloadAsync(scene) : DoneOperation();
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    SceneManager* m = Require("GetSceneByName");
    return m ? m->FindLoaded(name) : nullptr;
}

bool SceneManager::IsLoaded(const std::string& name) {
    SceneManager* m = Require("IsLoaded");
    return m && m->IsSceneLoaded(name);
}

Scene* SceneManager::GetActiveScene() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->activeScene() : nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    Engine* e = Engine::CurrentOrNull();
    if (!e || !scene || !scene->isLoaded()) {
        Log::Error("SetActiveScene: the scene is not loaded");
        return false;
    }
    e->SetActiveScene(scene);
    // Reports what the engine actually did, not merely that it was asked.
    return e->activeScene() == scene;
}

bool SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
    if (!object || !scene || !scene->isLoaded()) {
        Log::Error("MoveGameObjectToScene: needs an object and a loaded scene");
        return false;
    }
    // Only roots may move: a child in another scene than its parent would split the hierarchy.
    if (object->transform().parent()) {
        Log::Error("MoveGameObjectToScene: \"" + object->name() + "\" is not a root object");
        return false;
    }
    object->engine().MoveObjectToScene(object, scene);
    return object->scene() == scene;
}

// Returns 0 if there is no manager and the listener was not added.
int SceneManager::AddSceneLoaded(SceneLoaded listener) {
    SceneManager* m = Require("AddSceneLoaded");
    return m ? m->AddLoadedListener(std::move(listener)) : 0;
}

void SceneManager::RemoveSceneListener(int id) {
    // Uses Instance instead of Require, so removing a listener when no manager exists does nothing
    // and logs nothing.
    if (SceneManager* m = Instance()) m->RemoveListener(id);
}

}  // namespace eng

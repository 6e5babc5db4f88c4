// The pool registry: builds the label map when the scene creates it, and routes hand-outs and
// hand-backs to the right pool.
#include "game/pooling/RecyclerManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/scene/Template.h"

namespace trayek {
namespace {

// Routes an object out by label and back by instance id. Awake turns the labels into lower-case
// keys that map to indexes in Pools, so it has to run before SpawnByLabel can find anything.
// SpawnByLabel notes which pool each object came from, and RecycleObject, IsOnPool and
// GetRecycleBin rely on that note. The static calls reach the manager through Instance.
std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

eng::Ref<RecyclerManager> RecyclerManager::cached_;

RecyclerManager* RecyclerManager::Instance() {
    if (RecyclerManager* m = cached_.get()) return m;
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    RecyclerManager* found = engine ? engine->FindObjectOfType<RecyclerManager>() : nullptr;
    // A failed search is not cached, so each later call searches and logs again until a manager
    // exists.
    if (!found) {
        eng::Log::Error("No RecyclerManager instance found in the scene");
        return nullptr;
    }
    cached_ = eng::Ref<RecyclerManager>(found);
    return found;
}

eng::GameObject* RecyclerManager::Spawn(const std::string& Label, const eng::Vec3& Position,
                                        const eng::Quat& Rotation) {
    RecyclerManager* m = Instance();
    return m ? m->SpawnByLabel(Label, Position, Rotation) : nullptr;
}

RecycleBin* RecyclerManager::GetRecycleBin(const eng::GameObject* obj) {
    RecyclerManager* m = obj ? Instance() : nullptr;
    if (!m) return nullptr;
    auto it = m->InstanceidToPoolid.find(obj->GetInstanceID());
    if (it == m->InstanceidToPoolid.end() || it->second < 0 ||
        it->second >= static_cast<int>(m->Pools.size()))
        return nullptr;
    // Points into Pools, so it is valid only while that vector is not resized.
    return &m->Pools[static_cast<size_t>(it->second)];
}

void RecyclerManager::Awake() {
    // Forgets a manager cached earlier, so the next Instance call searches afresh.
    cached_ = {};
    for (size_t i = 0; i < Pools.size(); ++i) {
        RecycleBin& pool = Pools[i];
        if (pool.label.empty()) {
            eng::Log::Warning(
                "[RecyclerManager] Empty label detected, please specify a label for your Pools");
            // A skipped pool keeps its index, since ids are positions in Pools. Labels "Bus",
            // "bus" and "Car" give bus = 0 and car = 2; pool 1 gets no key and no preallocation.
            continue;
        }
        std::string key = Lower(pool.label);
        if (NameToPoolId.count(key)) {
            eng::Log::Warning("[RecyclerManager] Duplicated label detected (" + pool.label +
                              "). Please provide diferent label names in your pools, duplicated "
                              "pool will be ignored.");
            continue;
        }
        NameToPoolId.emplace(std::move(key), static_cast<int>(i));
        pool.InitPool(*this, static_cast<int>(i));
    }
}

void RecyclerManager::OnDestroy() {
    // The registry outlives scenes; a cache pointing here must not outlive this manager.
    if (cached_.get() == this) cached_ = {};
}

eng::GameObject* RecyclerManager::SpawnByLabel(const std::string& PoolLabel,
                                               const eng::Vec3& Position,
                                               const eng::Quat& Rotation) {
    std::string key = Lower(PoolLabel);
    auto it = NameToPoolId.find(key);
    if (it == NameToPoolId.end()) {
        eng::Log::Error("Trying to get a Pool with label: '" + key + "' That doesn't exists!");
        return nullptr;
    }
    eng::GameObject* go = Pools[static_cast<size_t>(it->second)].Spawn(Position, Rotation);
    if (!go) return nullptr;
    // A copy that goes out again keeps its first entry, which names the same pool. Handing back
    // does not remove the entry.
    InstanceidToPoolid.try_emplace(go->GetInstanceID(), it->second);
    return go;
}

void RecyclerManager::RecycleObject(eng::GameObject* obj) {
    if (!obj || obj->destroyed()) return;
    // Copies that were preallocated but never handed out have no entry yet, so they are ignored
    // here just like foreign objects.
    auto it = InstanceidToPoolid.find(obj->GetInstanceID());
    if (it == InstanceidToPoolid.end() || it->second < 0 ||
        it->second >= static_cast<int>(Pools.size()))
        return;
    Pools[static_cast<size_t>(it->second)].Recycle(obj);
}

bool RecyclerManager::IsOnPool(int64_t instanceid) const {
    // True for an object that is out in the scene and equally for one that has been handed back,
    // because the entry stays. Use RecycleBin::IsStored to tell the two apart.
    auto it = InstanceidToPoolid.find(instanceid);
    return it != InstanceidToPoolid.end() && it->second >= 0 &&
           it->second < static_cast<int>(Pools.size());
}

void RecyclerManager::Register() {
    // Only the authored fields are listed; the stacks and the two id maps are filled at run time.
    eng::ReflectStruct<RecycleBin>()
        .Field("label", &RecycleBin::label)
        .Field("MaxItems", &RecycleBin::MaxItems)
        .Field("Template", &RecycleBin::Template)
        .Field("PoolParent", &RecycleBin::PoolParent)
        .Field("PreAllocateCount", &RecycleBin::PreAllocateCount);
    eng::Reflect<RecyclerManager>("RecyclerManager").Field("Pools", &RecyclerManager::Pools);
}

}  // namespace trayek

// One pool's stack of copies. Copies destroyed behind the pool's back (a scene unloaded under
// them) are dropped when met, so the pool never hands out a dead object and can make new ones.
#include "game/pooling/RecycleBin.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Template.h"
#include "game/pooling/IPooled.h"
#include "game/pooling/RecyclerManager.h"

namespace trayek {
namespace {

// Two lists carry a pool. created_ holds what it has made and is what MaxItems limits, while
// pooled_ holds the switched-off copies ready to go out. A fresh copy enters pooled_ through
// Recycle just as a returned one does, so Spawn takes from one place only.
bool Exists(const ObjectRef& ref) {
    eng::GameObject* o = ref.get();
    return o && !o->destroyed();
}

eng::Routine PreAllocate(RecyclerManager* manager, int poolId) {
    // The pool is looked up again by index on each pass, because a reference into Pools could
    // dangle if the vector changed during the wait. A PreAllocateCount of 3 creates at k = 0, 1
    // and 2 and ends at k = 3.
    for (int k = 0;; ++k) {
        if (poolId < 0 || poolId >= static_cast<int>(manager->Pools.size())) co_return;
        RecycleBin& pool = manager->Pools[static_cast<size_t>(poolId)];
        if (k >= pool.PreAllocateCount) co_return;
        pool.RegisterCopy();
        co_await eng::EndOfFrame();
    }
}

}  // namespace

int RecycleBin::ObjectCount() const {
    return static_cast<int>(std::count_if(created_.begin(), created_.end(), Exists));
}

bool RecycleBin::IsStored(const eng::GameObject* go) const {
    return go && std::any_of(pooled_.begin(), pooled_.end(),
                             [go](const ObjectRef& r) { return r.get() == go; });
}

void RecycleBin::InitPool(RecyclerManager& manager, int poolId) {
    if (PreAllocateCount > 0) manager.StartRoutine(PreAllocate(&manager, poolId));
}

eng::Transform* RecycleBin::LiveParent() {
    if (PoolParent != seenParent_) {
        seenParent_ = PoolParent;
        parentId_ = PoolParent ? PoolParent->gameObject().GetInstanceID() : 0;
    }
    // The id is tested before PoolParent is dereferenced, since the transform may have been
    // destroyed since it was last seen. A null result means the copy is created without a parent.
    if (!PoolParent || !eng::IsAliveInstance(parentId_) || PoolParent->gameObject().destroyed())
        return nullptr;
    eng::Scene* scene = PoolParent->gameObject().scene();
    return scene && scene->isLoaded() ? PoolParent : nullptr;
}

bool RecycleBin::RegisterCopy() {
    // Purging first gives places back: with MaxItems 5 and two of five copies destroyed, three
    // remain and a new one is allowed. Copies that are handed out still count.
    std::erase_if(created_, [](const ObjectRef& r) { return !Exists(r); });
    if (static_cast<int>(created_.size()) >= MaxItems || !Template) return false;
    eng::GameObject* copy =
        eng::Instantiate(*Template, eng::Vec3(0.0f), eng::math::kIdentity, LiveParent());
    if (!copy) return false;
    created_.emplace_back(copy);
    Recycle(copy);
    return true;
}

eng::GameObject* RecycleBin::Spawn(const eng::Vec3& position, const eng::Quat& rotation) {
    if (MaxItems <= 0) return nullptr;
    std::erase_if(pooled_, [](const ObjectRef& r) { return !Exists(r); });
    // RegisterCopy stores what it creates, so a stack that is still empty means nothing could be
    // made.
    if (pooled_.empty()) RegisterCopy();
    if (pooled_.empty()) return nullptr;
    eng::GameObject* go = pooled_.back().get();
    pooled_.pop_back();
    // Placed before being switched on, so code that runs on activation already sees the new pose.
    go->transform().SetPositionAndRotation(position, rotation);
    go->SetActive(true);
    for (IPooled* pooled : go->GetComponents<IPooled>()) pooled->OnSpawn();
    return go;
}

void RecycleBin::Recycle(eng::GameObject* go) {
    if (!go || go->destroyed()) return;
    std::erase_if(pooled_, [](const ObjectRef& r) { return !Exists(r); });
    // Storing an object twice would let two Spawn calls hand out the same one. When the pool is
    // full the object is left switched on and is not told OnRecycle.
    if (IsStored(go) || static_cast<int>(pooled_.size()) >= MaxItems) return;
    for (IPooled* pooled : go->GetComponents<IPooled>()) pooled->OnRecycle();
    go->SetActive(false);
    go->transform().SetPosition(eng::Vec3(0.0f));
    pooled_.emplace_back(go);
}

void RecycleBin::ClearRecycleBin(bool destroyObjects) {
    std::vector<ObjectRef> stored;
    // created_ is left alone, so copies that are forgotten but not destroyed still count towards
    // MaxItems.
    stored.swap(pooled_);
    if (!destroyObjects) return;
    for (const ObjectRef& r : stored)
        if (eng::GameObject* o = r.get()) eng::Destroy(o);
}

}  // namespace trayek

// One labelled pool: switched-off copies of a template stacked last in, first out, created on
// demand up to a limit and handed out and back without being destroyed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/common/ObjectRef.h"

namespace eng {
class GameObject;
class Template;
class Transform;
}  // namespace eng

namespace trayek {

class RecyclerManager;

class RecycleBin {
  public:
    // ---- authored in the manager's list ----
    std::string label;  // looked up without regard to letter case
    int MaxItems = 0;   // the most copies this pool ever creates, and the most it holds
    std::shared_ptr<eng::Template> Template;
    eng::Transform* PoolParent = nullptr;  // new copies are placed under it when set
    int PreAllocateCount = 0;              // copies created in advance, one per frame

    const std::string& Label() const { return label; }
    /// Copies created by this pool that still exist.
    int ObjectCount() const;
    /// Copies stored (switched off) and ready to hand out.
    int StoredCount() const { return static_cast<int>(pooled_.size()); }
    bool IsStored(const eng::GameObject* go) const;

    /// Starts the preallocation on `manager` (which owns the routine) when PreAllocateCount > 0.
    void InitPool(RecyclerManager& manager, int poolId);
    /// Creates one copy into the pool; false when the limit is reached or there is no template.
    bool RegisterCopy();
    /// The most recently stored copy at this pose, switched on and told OnSpawn; null if none.
    eng::GameObject* Spawn(const eng::Vec3& position, const eng::Quat& rotation);
    /// Switches `go` off and stores it, unless it is stored already or the pool is full.
    void Recycle(eng::GameObject* go);
    /// Forgets every stored copy; destroys them too when `destroyObjects`.
    void ClearRecycleBin(bool destroyObjects);

  private:
    eng::Transform* LiveParent();

    std::vector<ObjectRef> pooled_;   // the stack, top at the back
    std::vector<ObjectRef> created_;  // every copy this pool made
    eng::Transform* seenParent_ = nullptr;
    int64_t parentId_ = 0;
};

}  // namespace trayek

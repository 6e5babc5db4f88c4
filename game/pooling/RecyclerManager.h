// The scene's pool registry: its authored pools by case-insensitive label, and for every object it
// handed out the pool it came from, so that the object can be handed back by itself.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/pooling/RecycleBin.h"

namespace trayek {

class RecyclerManager : public eng::Component {
  public:
    std::vector<RecycleBin> Pools;  // a pool's id is its index here
    std::unordered_map<int64_t, int> InstanceidToPoolid;
    std::unordered_map<std::string, int> NameToPoolId;  // lower-case label -> pool id

    /// The scene's manager (cached); null and an error line when the scene has none.
    static RecyclerManager* Instance();
    /// SpawnByLabel on Instance().
    static eng::GameObject* Spawn(const std::string& Label, const eng::Vec3& Position,
                                  const eng::Quat& Rotation);
    /// The pool that handed `obj` out, or null.
    static RecycleBin* GetRecycleBin(const eng::GameObject* obj);

    /// An object of the labelled pool at this world pose, or null (an error line for an unknown
    /// label; nothing when the pool is exhausted).
    eng::GameObject* SpawnByLabel(const std::string& PoolLabel, const eng::Vec3& Position,
                                  const eng::Quat& Rotation);
    /// Hands `obj` back to its pool; an object no pool handed out is left untouched.
    void RecycleObject(eng::GameObject* obj);
    /// Whether one of this manager's pools handed out that instance id.
    bool IsOnPool(int64_t instanceid) const;

    void Awake() override;
    void OnDestroy() override;

    static void Register();

  private:
    static eng::Ref<RecyclerManager> cached_;
};

}  // namespace trayek

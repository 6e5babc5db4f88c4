// Pool operations on any scene object, routed to the scene's manager.
#include "game/pooling/RecyclerExtensions.h"

#include "engine/core/GameObject.h"
#include "game/pooling/RecyclerManager.h"

namespace trayek {

void Recycle(eng::GameObject* go) {
    if (RecyclerManager* m = RecyclerManager::Instance()) m->RecycleObject(go);
}

bool IsOnPool(const eng::GameObject* go) {
    RecyclerManager* m = go ? RecyclerManager::Instance() : nullptr;
    return m && m->IsOnPool(go->GetInstanceID());
}

}  // namespace trayek

// The list of object-pool component types.
#include "game/pooling/PoolingTypes.h"

#include "game/pooling/ParticleSystemRecycler.h"
#include "game/pooling/RecyclerManager.h"

namespace trayek {

void RegisterPoolingTypes() {
    RecyclerManager::Register();
    ParticleSystemRecycler::Register();
}

}  // namespace trayek

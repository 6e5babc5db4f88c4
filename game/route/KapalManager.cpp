// KapalManager's type table, so that bus templates can carry it. Its boarding-point reaction
// arrives with the ferry.
#include "game/route/KapalManager.h"

#include "engine/core/Reflect.h"

namespace trayek {

void KapalManager::Register() {
    eng::Reflect<KapalManager>("KapalManager")
        .Field("Parent", &KapalManager::Parent)
        .Field("Tanda", &KapalManager::Tanda)
        .Field("Barang", &KapalManager::Barang)
        .Field("KapalMaju", &KapalManager::KapalMaju);
}

}  // namespace trayek

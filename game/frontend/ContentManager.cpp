// The four groups in their order; a group the scene does not have is skipped.
#include "game/frontend/ContentManager.h"

#include "engine/core/Reflect.h"

namespace trayek {

void ContentManager::Awake() {
    for (eng::GameObject* group : {Pembatas, Traffic, Cinematic, GPS})
        if (group) group->SetActive(true);
}

void ContentManager::Register() {
    eng::Reflect<ContentManager>("ContentManager")
        .Field("Pembatas", &ContentManager::Pembatas)
        .Field("Traffic", &ContentManager::Traffic)
        .Field("Cinematic", &ContentManager::Cinematic)
        .Field("GPS", &ContentManager::GPS);
}

}  // namespace trayek

// The tile scenes are found by name, so the group needs nothing from the trip controller.
#include "game/traffic/TrafficTiles.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/common/SceneNames.h"

namespace trayek {

void TrafficTiles::Awake() {
    Apply();
}

void TrafficTiles::Update() {
    Apply();
}

void TrafficTiles::Apply() {
    auto* scenes = eng::Engine::Current().GetSystem<eng::SceneManager>();
    for (size_t i = 0; i < tiles.size(); ++i) {
        eng::GameObject* group = tiles[i];
        if (!group) continue;
        const bool loaded =
            scenes && scenes->IsSceneLoaded(SceneNames::Terrain(static_cast<long long>(i) + 1));
        if (group->activeSelf() != loaded) group->SetActive(loaded);
    }
}

void TrafficTiles::Register() {
    eng::Reflect<TrafficTiles>("TrafficTiles").Field("tiles", &TrafficTiles::tiles);
}

}  // namespace trayek

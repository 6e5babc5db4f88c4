// SceneLoader: the neighbour follows from the tile's own scene name.
#include "game/frontend/SceneLoader.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "game/common/SceneNames.h"

namespace trayek {

// Works out, once at start, which terrain tile this sensor leads to by reading the number at the
// end of its own scene's name. The number gives both neighbours' IDs, and the before flag picks
// which of them becomes nextScene.
void SceneLoader::Start() {
    eng::Scene* scene = gameObject().scene();
    currentScene = scene ? scene->name() : std::string();
    const std::string prefix = "Terrain ";
    int n = 0;
    const char* first = currentScene.data() + prefix.size();
    const char* last = currentScene.data() + currentScene.size();
    // The prefix and length tests run first, so parsing starts only when text follows the prefix.
    // Parsing must also reach the end: "Terrain 12" passes, "Terrain 12b" stops at the b and is
    // refused.
    bool named = currentScene.rfind(prefix, 0) == 0 && currentScene.size() > prefix.size() &&
                 std::from_chars(first, last, n).ptr == last;
    if (!named) {
        eng::Log::Error("SceneLoader on '" + name() + "': scene \"" + currentScene +
                        "\" is not a terrain tile (\"Terrain \" and a number); it leads nowhere");
        // Clearing drops any name set through reflection; the three IDs keep their values.
        nextScene.clear();
        return;
    }
    currentSceneID = n;
    beforeSceneID = n - 1;
    nextSceneID = n + 1;
    // On "Terrain 5" the target is tile 4 with before set and tile 6 without.
    nextScene = SceneNames::Terrain(before ? beforeSceneID : nextSceneID);
}

void SceneLoader::Register() {
    eng::Reflect<SceneLoader>("SceneLoader")
        .Field("currentScene", &SceneLoader::currentScene)
        .Field("nextScene", &SceneLoader::nextScene)
        .Field("before", &SceneLoader::before)
        .Field("sensorID", &SceneLoader::sensorID)
        .Field("currentSceneID", &SceneLoader::currentSceneID)
        .Field("beforeSceneID", &SceneLoader::beforeSceneID)
        .Field("nextSceneID", &SceneLoader::nextSceneID);
}

}  // namespace trayek

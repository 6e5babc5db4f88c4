// SignManager: a city without a stored name (before the first, past the last) shows nothing.
#include "game/route/SignManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/SettingsKeys.h"

namespace trayek {

// Derives the tile number from the scene's name and fills up to three road signs with the stored
// names of that city and its two neighbours. It runs once at start, and a scene name that does not
// parse leaves the IDs and the labels untouched.
void SignManager::Start() {
    eng::Scene* scene = gameObject().scene();
    currentScene = scene ? scene->name() : std::string();
    const std::string prefix = "Terrain ";
    int n = 0;
    const char* first = currentScene.data() + prefix.size();
    const char* last = currentScene.data() + currentScene.size();
    // The name must begin with the prefix, have something after it, and be a number to its very
    // end: "Terrain 3" passes, "Terrain " and "Terrain 3b" do not.
    if (currentScene.rfind(prefix, 0) != 0 || currentScene.size() <= prefix.size() ||
        std::from_chars(first, last, n).ptr != last) {
        eng::Log::Error("SignManager on '" + name() + "': scene \"" + currentScene +
                        "\" is not a terrain tile; its signs stay as they are");
        return;
    }
    // "Terrain 3" gives 2, 3 and 4; the first tile gives 0 for the city before it.
    beforeSceneID = n - 1;
    currentSceneID = n;
    nextSceneID = n + 1;
    auto write = [](eng::TextMesh* label, int city) {
        if (label) label->text = eng::PlayerPrefs::GetString(SettingsKeys::Kota(city));
    };
    write(textCurrent, currentSceneID);
    write(textNext, nextSceneID);
    write(beforeNext, beforeSceneID);
}

void SignManager::Register() {
    eng::Reflect<SignManager>("SignManager")
        .Field("currentScene", &SignManager::currentScene)
        .Field("beforeSceneID", &SignManager::beforeSceneID)
        .Field("currentSceneID", &SignManager::currentSceneID)
        .Field("nextSceneID", &SignManager::nextSceneID)
        .Field("textCurrent", &SignManager::textCurrent)
        .Field("textNext", &SignManager::textNext)
        .Field("beforeNext", &SignManager::beforeNext);
}

}  // namespace trayek

// City name signs of a terrain tile.
#include "game/frontend/CityManager.h"

#include <cstdlib>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/SettingsKeys.h"

namespace trayek {

namespace {
// Derives a city number from the name of the scene its object lives in and writes that city's
// stored display name on up to two signs. This happens once, at start, so a name stored later does
// not reach signs already set.
constexpr std::string_view kTerrainPrefix = "Terrain ";
}

void CityManager::Start() {
    eng::Scene* scene = gameObject().scene();
    currentScene = scene ? scene->name() : std::string();
    std::string number = currentScene;
    // Searching from position 0 matches only at the start of the name: "Terrain 3" becomes "3".
    if (number.rfind(kTerrainPrefix, 0) == 0) number.erase(0, kTerrainPrefix.size());
    // Text that does not begin with a number gives 0.
    currentSceneID = std::atoi(number.c_str());
    const std::string name = eng::PlayerPrefs::GetString(SettingsKeys::Kota(currentSceneID));
    for (eng::TextMesh* sign : {signText1, signText2})
        if (sign) sign->text = name;
}

void CityManager::Register() {
    eng::Reflect<CityManager>("CityManager")
        .Field("currentScene", &CityManager::currentScene)
        .Field("currentSceneID", &CityManager::currentSceneID)
        .Field("signText1", &CityManager::signText1)
        .Field("signText2", &CityManager::signText2);
}

}  // namespace trayek

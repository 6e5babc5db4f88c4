// Names the city of a terrain tile on its signs: the tile's number is taken from its scene's name
// ("Terrain " + n) and the sign shows the stored display name of city n.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {
class TextMesh;
}

namespace trayek {

class CityManager : public eng::Component {
  public:
    std::string currentScene;
    int currentSceneID = 0;
    eng::TextMesh* signText1 = nullptr;  // optional
    eng::TextMesh* signText2 = nullptr;  // optional

    void Start() override;
    static void Register();
};

}  // namespace trayek

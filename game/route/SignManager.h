// In each terrain tile: writes the names of this, the next and the previous city on the road
// signs, from the display names the menu stored.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {
class TextMesh;
}

namespace trayek {

class SignManager : public eng::Component {
  public:
    std::string currentScene;
    int beforeSceneID = 0, currentSceneID = 0, nextSceneID = 0;
    eng::TextMesh* textCurrent = nullptr;  // each may be left out
    eng::TextMesh* textNext = nullptr;
    eng::TextMesh* beforeNext = nullptr;

    void Start() override;

    static void Register();
};

}  // namespace trayek

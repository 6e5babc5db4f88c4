// Scene data of a terrain tile's author: the city, village and corner objects placed on it.
// Nothing in the game reads them; they keep the author's groups together in the scene file.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace trayek {

class CityGenerator : public eng::Component {
  public:
    std::vector<eng::GameObject*> cities;
    std::vector<eng::GameObject*> villages;
    std::vector<eng::GameObject*> corners;

    static void Register();
};

}  // namespace trayek

// Keeps a traffic group's paths to the loaded terrain tiles: the world's traffic paths are split
// by tile, and only the paths of a tile that is loaded may put cars on the road (elsewhere there
// is no ground under them). A tile's paths come on when the tile has loaded, so their spawners
// fill the road around the bus on arrival, and go off when it unloads.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace trayek {

class TrafficTiles : public eng::Component {
  public:
    /// The paths of tile 1, tile 2, ... (each may be absent).
    std::vector<eng::GameObject*> tiles;

    void Awake() override;
    void Update() override;

    static void Register();

  private:
    void Apply();
};

}  // namespace trayek

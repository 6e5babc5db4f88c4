// The content's own check, run by the content tool after writing and by the tests: it reads every
// built scene and template file back with the game's reader (so that every field, reference and
// asset name the game resolves must resolve) and checks the layout the game relies on: each tile's
// data object and its six children in order, four sensors tagged "Sensor" with the ids 1..4 on the
// road, the tile's ground file, arrival points that land on the road, stops and spawn points on
// the ground, the traffic paths on the road surface, and a route through the road graph between
// any two spawn points. The first fault is one line naming the file and the place.
#pragma once
#include <string>

namespace eng {
class Engine;
}

namespace trayek::content {

class ContentValidator {
  public:
    /// `engine` has the game's types and the content's named assets registered, and its
    /// content folder is `contentDir` (so that the templates come from the folder's files).
    ContentValidator(eng::Engine& engine, std::string contentDir);

    /// Empty when everything holds, else the first fault.
    std::string Check();

  private:
    std::string CheckTemplates();
    std::string CheckTile(int n);
    std::string CheckPlay();

    eng::Engine& engine_;
    std::string dir_;
};

}  // namespace trayek::content

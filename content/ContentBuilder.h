// Writes the driving content: the bus, stop and finish templates and the driving scene, as files
// of the scene-file format below a content folder (templates/, scenes/).
#pragma once
#include <string>

namespace eng {
class Engine;
}

namespace trayek::content {

/// Registers the content assets, assembles the bus and builds the stops, the finish marker and
/// the scene "Play", writes them below `contentDir` and removes what it built again. The written
/// templates stay in the engine's assets. Needs the type tables registered and an engine with no
/// other bus model loaded (the assembly looks its parts up by name). False, with one error line,
/// when something could not be built or written.
bool BuildDrivingContent(eng::Engine& engine, const std::string& contentDir);

}  // namespace trayek::content

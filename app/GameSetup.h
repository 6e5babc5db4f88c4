// What the executable asks of the game and its content at start-up.
#pragma once
#include <string>

#include "game/GameTypes.h"

namespace eng {
class Engine;
}

namespace trayek {

/// Registers the component types of the packages (the game's are RegisterGameTypes).
void RegisterPackageTypes();
/// Adds the assets made by code (meshes, materials, clips, fonts) before any content is read.
void RegisterGameAssets(eng::Engine& engine);
/// The folder of the built scenes and templates next to the executable's build.
std::string DefaultContentDir();
/// "Play" when the built content has it, otherwise the sample scene.
std::string DefaultStartScene(const std::string& contentDir);

}  // namespace trayek

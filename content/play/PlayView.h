// What the player sees of the driving scene "Play": the driving camera rig, the sun and the sky,
// and the HUD. The scene's world (road, stops, spawn points, the trip controller) is built
// beside it by the driving-scene builder, which calls this.
#pragma once

namespace trayek {
class GameManager;
}

namespace trayek::content {

class ModelKit;

/// Builds the camera rig, the sky settings (taking the scene's directional light as the sun, or
/// adding one) and the HUD into the kit's scene, wired to `trip`. False, with error lines, when a
/// HUD binding names a handler that is not registered.
bool BuildPlayView(ModelKit& kit, GameManager& trip);

}  // namespace trayek::content

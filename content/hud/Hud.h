// The driving scene's heads-up display: the top bar (money, fare, trip), the switches, the
// steering wheel and buttons, the pedals and gear panel, the dashboard, the context buttons, the
// finish and map-change dialogs, the loading overlay and the screen fade, all wired by name to
// the trip controller, the input hooks, the gear panel, the instruments and the camera.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek {
class GameManager;
}

namespace trayek::content {
class ModelKit;
}

namespace trayek::content::hud {

/// The objects the HUD's camera buttons act on.
struct HudTargets {
    eng::GameObject* cameraRig = nullptr;   // carries CameraController
    eng::GameObject* cameraLens = nullptr;  // carries CameraRotate (the glance buttons)
};

struct HudBuilt {
    eng::GameObject* canvas = nullptr;       // "CanvasHUD"
    eng::GameObject* cameraLooks = nullptr;  // the glance buttons, shown in the driver's view
    bool ok = false;                         // every binding names a registered handler
};

/// Builds the canvases into the kit's scene and points the trip controller's panel, button, text
/// and image fields at them. Needs the type tables registered and the HUD artwork in the library.
HudBuilt BuildHud(ModelKit& kit, GameManager& trip, const HudTargets& targets);

}  // namespace trayek::content::hud

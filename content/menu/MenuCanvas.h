// The main menu's canvas: title and money, the panel tabs, the garage with its showroom paging
// and tuning panel, the trip panel, the graphics, steering and traffic panels, the shop and the
// reset dialog, all bound by name to the menu's handlers.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek {
class MenuManager;
}

namespace trayek::content {
class ModelKit;
}

namespace trayek::content::menu {

/// Builds "CanvasMenu" into the kit's scene and points the menu's fields at it; `lens` carries
/// the glance buttons' CameraRotate. False when a binding names no registered handler.
bool BuildMenuCanvas(ModelKit& kit, MenuManager& menu, eng::GameObject* lens);

}  // namespace trayek::content::menu

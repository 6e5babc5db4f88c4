// The start scene "Menu": the loading manager with its advert holder, the showroom spot with its
// floor, the showroom camera rig, the sun and sky, the main-menu controller with its canvas, the
// UI sound player and the consent and push components. The buses on show are the driving
// scene's own templates.
#pragma once
#include <memory>
#include <vector>

#include "content/BusLineup.h"

namespace eng {
class Template;
}

namespace trayek::content {

class ModelKit;

inline constexpr const char* kMenuScene = "Menu";

/// Builds the scene's objects into the kit's scene; `buses` follow the lineup's order. False,
/// with one error line, when a button is bound to a handler that is not registered.
bool BuildMenuScene(ModelKit& kit, const std::vector<BusOffer>& lineup,
                    const std::vector<std::shared_ptr<eng::Template>>& buses);

}  // namespace trayek::content

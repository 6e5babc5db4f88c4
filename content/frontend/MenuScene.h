// The start scene "Menu" as far as the loading flow needs it: the loading manager with its
// advert holder, a camera and a title. The main menu itself is built on top of it.
#pragma once

namespace trayek::content {

class ModelKit;

inline constexpr const char* kMenuScene = "Menu";

/// Builds the scene's objects into the kit's scene.
void BuildMenuScene(ModelKit& kit);

}  // namespace trayek::content

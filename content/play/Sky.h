// The daytime sky of the driving scene: the procedural sky material, ambient light and a light
// haze, with the scene's directional light as the sun.
#pragma once

namespace eng {
class Light;
}

namespace trayek::content {

class ModelKit;

/// The first directional light of the kit's scene, or null.
eng::Light* FindSceneSun(ModelKit& kit);

/// Adds the scene's render settings; takes the first directional light of the kit's scene as the
/// sun, or adds one ("Matahari") when there is none.
void BuildSky(ModelKit& kit);

}  // namespace trayek::content

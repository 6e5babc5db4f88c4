// Where the sun's shadow map lies: one cascade over the part of the camera's view that receives
// shadows, seen from the sun.
#pragma once
#include "engine/math/Math.h"

namespace eng {

struct ShadowFit {
    Mat4 lightViewProjection{1.0f};
    float texelSize = 0.0f;   // metres covered by one texel of the map
    float depthRange = 0.0f;  // metres from the map's near plane to its far one
    float distance = 0.0f;    // the view depth the map reaches (no farther than the camera's)
};

/// Fits the map around the camera's view from its near plane out to `shadowDistance` (or its far
/// plane, if nearer), plus room towards the sun for casters outside the view. The square's size
/// moves in steps and its corner in whole texels, so shadow edges hold still while the camera
/// moves and turns.
ShadowFit FitShadowMap(const Mat4& view, const Mat4& projection, const Vec3& sunDirection,
                       float shadowDistance, int resolution);

}  // namespace eng

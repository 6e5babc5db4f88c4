// Fitting the sun's shadow map to the camera's view.
#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {

/// Casters this far beyond the view towards the sun (hills, tall buildings) still shadow it.
constexpr float kCasterReach = 300.0f;
/// The square grows and shrinks in steps of this fraction of the shadow distance.
constexpr float kSizeStep = 1.0f / 16.0f;

}  // namespace

ShadowFit FitShadowMap(const Mat4& view, const Mat4& projection, const Vec3& sunDirection,
                       float shadowDistance, int resolution) {
    ShadowFit fit;
    const Mat4 inverse = glm::inverse(projection * view);
    // The corners of the view on its near and far planes, and their depths along the view.
    std::array<Vec3, 4> nearCorner, farCorner;
    std::array<float, 4> nearDepth, farDepth;
    for (int i = 0; i < 4; ++i) {
        float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f;
        Vec4 n = inverse * Vec4(x, y, -1.0f, 1.0f), f = inverse * Vec4(x, y, 1.0f, 1.0f);
        nearCorner[i] = Vec3(n) / n.w;
        farCorner[i] = Vec3(f) / f.w;
        nearDepth[i] = -(view * Vec4(nearCorner[i], 1.0f)).z;
        farDepth[i] = -(view * Vec4(farCorner[i], 1.0f)).z;
    }
    fit.distance = std::max(0.01f, std::min(shadowDistance, farDepth[0]));

    Vec3 dir = glm::normalize(sunDirection);
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Mat4 lightView = glm::lookAt(Vec3(0.0f), dir, up);
    Vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        // The view's edges are straight, so the slice's far corner lies on the edge at the depth.
        float span = farDepth[i] - nearDepth[i];
        float t = span > 1e-6f ? std::clamp((fit.distance - nearDepth[i]) / span, 0.0f, 1.0f) : 0;
        for (const Vec3& p : {nearCorner[i], glm::mix(nearCorner[i], farCorner[i], t)}) {
            Vec3 l = Vec3(lightView * Vec4(p, 1.0f));
            lo = glm::min(lo, l);
            hi = glm::max(hi, l);
        }
    }
    const float step = std::max(shadowDistance * kSizeStep, 0.5f);
    const float size = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) / step) * step;
    fit.texelSize = size / static_cast<float>(std::max(resolution, 1));
    // Centre the square on the slice, its corner on the texel grid.
    Vec2 centre = (Vec2(lo) + Vec2(hi)) * 0.5f;
    Vec2 corner = glm::floor((centre - size * 0.5f) / fit.texelSize) * fit.texelSize;
    // The light looks down its -z: nearer the sun is larger z.
    const float nearPlane = -(hi.z + kCasterReach), farPlane = -lo.z;
    fit.depthRange = farPlane - nearPlane;
    const Mat4 projectionLight =
        glm::ortho(corner.x, corner.x + size, corner.y, corner.y + size, nearPlane, farPlane);
    fit.lightViewProjection = projectionLight * lightView;
    return fit;
}

}  // namespace eng

// A light: the sun (directional), a point light, or a spot light (a point light shining a cone
// along its forward, as headlamps), with colour, intensity, range and shadows.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class RenderSystem;

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Color color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights: no light beyond this distance
    float spotAngle = 30.0f;  // spot lights: the full angle of the cone, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    int cullingMask = -1;

    /// The direction the light travels (a directional light shines along its forward).
    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Register();

  private:
    RenderSystem* system_ = nullptr;
};

}  // namespace eng

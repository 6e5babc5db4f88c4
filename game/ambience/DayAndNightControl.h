// The driving scene's compressed day: the sun turns once around the world per cycle, and the
// ambient sky colour, the sun's intensity, the cloud layer's colour, the sky's exposure and the
// haze ease toward the values of the current part of the day. Street lamps burn while the sun
// is below the horizon.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {
class Light;
class Material;
class Renderer;
}  // namespace eng

namespace trayek {

class DayAndNightControl : public eng::Component {
  public:
    /// What one part of the day eases toward.
    struct Targets {
        eng::Color sky;
        float sunIntensity = 0.0f;
        eng::Color cloud;
        float exposure = 0.0f;
    };

    // ---- Sky Colors ----
    eng::Color morning{0.55f, 0.45f, 0.42f, 1.0f};
    eng::Color noon{0.46f, 0.5f, 0.58f, 1.0f};
    eng::Color afternoon{0.52f, 0.45f, 0.38f, 1.0f};
    eng::Color evening{0.3f, 0.24f, 0.28f, 1.0f};
    eng::Color night{0.06f, 0.07f, 0.12f, 1.0f};
    // ---- Lighting ----
    eng::Light* directionalLight = nullptr;
    float SecondsInAFullDay = 60.0f;
    float currentTime = 0.2f;  // fraction of the cycle; 0.25 sunrise, 0.5 noon, 0.75 sunset
    // ---- Skybox & Clouds ----
    std::shared_ptr<eng::Material> skyboxMaterial;  // may be empty
    eng::GameObject* Cloud = nullptr;               // may be empty
    // ---- Exposure Settings ----
    float exposureAtNight = 0.2f;
    float exposureAtMorning = 0.8f;
    float exposureAtNoon = 1.2f;
    float exposureAtAfternoon = 1.0f;
    float exposureAtEvening = 0.6f;
    // ---- Lamps and haze ----
    /// Street lamps, switched on while the sun is below the horizon.
    std::vector<eng::GameObject*> streetLamps;
    /// The haze darkens with the sky (its daytime colour scaled by the exposure).
    bool fogFollowsSky = true;

    /// The part of the day at `t` (first matching band).
    Targets TargetsAt(float t) const;
    /// Whether the sun is below the horizon at `t`.
    static bool IsDark(float t) { return t < 0.25f || t > 0.75f; }
    /// The sun's local rotation at `t`.
    static eng::Quat SunRotation(float t);
    /// Jumps to time `t` with every eased value already at its part of the day's target (the
    /// console's way to look at a given hour without waiting for the fade).
    void SetTimeOfDay(float t);

    void Start() override;
    void Update() override;

    static void Register();

  private:
    void Ease(const Targets& target, float k);
    void SwitchLamps(float t);

    eng::Renderer* cloudRenderer_ = nullptr;
    Targets target_;
    eng::Color dayFog_{0.0f};
    float dayExposure_ = 1.0f;
    int lampsLit_ = -1;  // -1 before the first switch
};

}  // namespace trayek

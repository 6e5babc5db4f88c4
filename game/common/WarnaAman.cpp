// Painting in the safe palette and back.
#include "game/common/WarnaAman.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace eng {
template <>
inline const std::vector<std::string>& EnumNames<trayek::PaletteRole>() {
    static const std::vector<std::string> names = {"GpsLine", "LightRed", "LightGreen", "Indicator",
                                                   "Warning"};
    return names;
}
}  // namespace eng

namespace trayek {
namespace {

float Brightest(const eng::Color& c) {
    return std::max({c.r, c.g, c.b});
}

// How far a safe colour may glow over its own brightness. The scenes' lamps glow twice their
// colour, which a single strong channel (red, yellow) survives; the safe colours mix two or three
// strong channels, and at that glow they would clip to white.
constexpr float kSafeGlow = 0.35f;

/// A lamp's emission follows its colour: the surface takes `colour` and glows in `glowColour`
/// when the scene's material `own` glows.
void Tint(eng::Material& m, const eng::Material& own, const eng::Color& colour,
          const eng::Color& glowColour) {
    m.SetColor(colour);
    if (!own.colors().count("_EmissionColor")) return;
    const float glow = kSafeGlow / std::max(Brightest(glowColour), 1e-3f);
    m.SetColor("_EmissionColor",
               eng::Color(glowColour.r * glow, glowColour.g * glow, glowColour.b * glow, 1.0f));
}

}  // namespace

WarnaAman* WarnaAman::Ensure(eng::GameObject& object, PaletteRole role) {
    if (auto* w = object.GetComponent<WarnaAman>()) return w;
    auto* w = object.AddComponent<WarnaAman>();
    w->peran = role;
    return w;
}

void WarnaAman::Awake() {
    if (auto* g = GetComponent<eng::Graphic>()) imageColour_ = g->color;
    if (auto* line = GetComponent<eng::LineRenderer>()) {
        lineStart_ = line->startColor;
        lineEnd_ = line->endColor;
    }
    for (eng::Renderer* r : gameObject().GetComponentsInChildren<eng::Renderer>(true))
        renderers_.push_back({r, r->sharedMaterial()});
    Update();
}

void WarnaAman::Update() {
    const bool safe = ColourPalette::SafeChosen();
    if (safe != safe_) Paint(safe);
}

void WarnaAman::Paint(bool safe) {
    safe_ = safe;
    const eng::Color colour = ColourPalette::Safe().Of(peran);
    if (auto* g = GetComponent<eng::Graphic>()) g->color = safe ? colour : imageColour_;
    auto* line = GetComponent<eng::LineRenderer>();
    if (line) {
        line->startColor = safe ? colour : lineStart_;
        line->endColor = safe ? colour : lineEnd_;
    }
    for (const Kept& k : renderers_) {
        if (!safe) {
            k.renderer->SetSharedMaterial(k.shared);
            continue;
        }
        if (!k.shared) continue;
        // The line's own colours carry the route's colour: its surface only has to let it through.
        const bool isLine = k.renderer == line;
        Tint(*k.renderer->material(), *k.shared, isLine ? eng::Color(1.0f) : colour, colour);
    }
}

void WarnaAman::Register() {
    eng::Reflect<WarnaAman>("WarnaAman").Field("peran", &WarnaAman::peran);
}

}  // namespace trayek

// The HUD's composition. Drawing follows the hierarchy, so the order below is also the stacking:
// the controls under the dialogs, the loading overlay and the fade over everything.
#include "content/hud/Hud.h"

#include "content/hud/HudArt.h"
#include "content/hud/HudParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/input/GameInput.h"
#include "game/trip/GameManager.h"

namespace trayek::content::hud {
namespace {

constexpr float kIconSize = 0.62f;  // of the button's height
constexpr eng::Vec2 kHudMinimum{1280.0f, 720.0f};
constexpr int kCaptionSize = 12;

void Decorate(HudContext& c, eng::GameObject* button, const Place& place, const char* icon,
              const std::string& caption) {
    const float h = place.size.y;
    const float iconSide = h * kIconSize;
    const float lift = caption.empty() ? 0.0f : 0.08f * h;
    c.ui.Picture("Ikon", button, {{0.5f, 0.5f}, {0.0f, lift}, {iconSide, iconSide}}, icon,
                 style::kIcon);
    if (!caption.empty())
        c.ui.Label("Teks", button, {{0.5f, 0.0f}, {0.0f, 3.0f}, {place.size.x, 16.0f}}, caption,
                   kCaptionSize, style::kCaption);
}

}  // namespace

eng::GameObject* HudContext::tripObject() const {
    return &trip.gameObject();
}

eng::GameObject* IconButton(HudContext& c, const std::string& name, eng::GameObject* parent,
                            const Place& place, const char* icon, const std::string& caption,
                            Calls calls) {
    eng::GameObject* b =
        c.ui.Button(name, parent, place, art::ButtonSquare, style::kButton, std::move(calls));
    Decorate(c, b, place, icon, caption);
    return b;
}

eng::GameObject* IconHold(HudContext& c, const std::string& name, eng::GameObject* parent,
                          const Place& place, const char* icon, const std::string& caption,
                          Calls press, Calls release) {
    eng::GameObject* b = c.ui.Hold(name, parent, place, art::ButtonSquare, style::kButton,
                                   std::move(press), std::move(release));
    Decorate(c, b, place, icon, caption);
    return b;
}

eng::GameObject* WideButton(HudContext& c, const std::string& name, eng::GameObject* parent,
                            const Place& place, eng::Color colour, const std::string& caption,
                            Calls calls) {
    eng::GameObject* b =
        c.ui.Button(name, parent, place, art::ButtonWide, colour, std::move(calls));
    c.ui.Label("Teks", b, {{0.5f, 0.5f}, {0.0f, 0.0f}, place.size}, caption, 22);
    return b;
}

HudBuilt BuildHud(ModelKit& kit, GameManager& trip, const HudTargets& targets) {
    HudKit ui(kit);
    eng::GameObject* canvas = ui.Canvas("CanvasHUD", 0);
    // The controls fill the reference screen edge to edge: a larger UI size than a screen has
    // room for, or a narrower screen, scales the whole HUD only as far as it still lies apart.
    canvas->GetComponent<eng::Canvas>()->minimumSize = kHudMinimum;
    // The pedals and steering buttons call the input hooks on the canvas itself.
    canvas->AddComponent<GameInput>();
    HudContext c{ui, trip, canvas, targets};

    BuildTopBar(c, canvas);
    // Everything the hide-controls button fades; the top bar with that button stays.
    eng::GameObject* hideable = ui.Stretch("PanelSembunyi", canvas);
    trip.PanelSembunyi = hideable->AddComponent<eng::CanvasGroup>();
    eng::GameObject* controls = ui.Stretch("PanelKontrol", hideable);
    trip.PanelKontrol = controls;

    BuildSteering(c, controls);
    eng::GameObject* dashboard = BuildDashboard(c, controls);
    BuildGearPanel(c, controls, dashboard);
    BuildSwitches(c, controls);
    eng::GameObject* looks = BuildContextButtons(c, controls);
    BuildMinimap(c, canvas, looks);
    BuildDialogs(c, canvas);
    BuildAdverts(c);
    BuildOverlays(c);
    BuildPause(c);
    return {canvas, looks, ui.ok()};
}

}  // namespace trayek::content::hud

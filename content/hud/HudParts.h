// The pieces of the driving HUD, each built by its own file into the canvas, and the colours and
// control shapes they share.
#pragma once
#include <string>

#include "content/hud/Hud.h"
#include "content/hud/HudKit.h"

namespace trayek {
class GameManager;
}

namespace trayek::content::hud {

namespace style {
inline const eng::Color kButton{0.09f, 0.12f, 0.16f, 0.74f};
inline const eng::Color kIcon{1.0f, 1.0f, 1.0f, 0.95f};
inline const eng::Color kCaption{0.82f, 0.86f, 0.9f, 1.0f};
inline const eng::Color kAccent{0.98f, 0.76f, 0.12f, 1.0f};
inline const eng::Color kGo{0.1f, 0.6f, 0.3f, 0.94f};
inline const eng::Color kQuiet{0.3f, 0.36f, 0.45f, 0.95f};
inline const eng::Color kStop{0.78f, 0.16f, 0.12f, 0.92f};
inline const eng::Color kPanel{0.06f, 0.08f, 0.11f, 0.9f};
inline const eng::Color kKeyText{0.08f, 0.1f, 0.13f, 1.0f};
/// The colour of a dashboard lamp while it is off; the trip controller takes it from the left
/// indicator on its first frame.
inline const eng::Color kLampIdle{0.26f, 0.29f, 0.31f, 0.85f};
}  // namespace style

/// What every piece needs: the kit, the trip controller it wires, the object carrying the input
/// amounts' hooks, and the camera objects.
struct HudContext {
    HudKit& ui;
    GameManager& trip;
    eng::GameObject* input;
    const HudTargets& targets;

    eng::GameObject* tripObject() const;
};

/// A square button with an icon above a short caption.
eng::GameObject* IconButton(HudContext& c, const std::string& name, eng::GameObject* parent,
                            const Place& place, const char* icon, const std::string& caption,
                            Calls calls);
/// The same held down: `press` on the way down, `release` on the way up.
eng::GameObject* IconHold(HudContext& c, const std::string& name, eng::GameObject* parent,
                          const Place& place, const char* icon, const std::string& caption,
                          Calls press, Calls release);
/// A wide button with a centred caption.
eng::GameObject* WideButton(HudContext& c, const std::string& name, eng::GameObject* parent,
                            const Place& place, eng::Color colour, const std::string& caption,
                            Calls calls);

/// The bar along the top: money, fare, the trip's cities, the camera and hide-controls buttons.
void BuildTopBar(HudContext& c, eng::GameObject* canvas);
/// The lamp, signal, horn, wiper and strobe switches, and the four door buttons.
void BuildSwitches(HudContext& c, eng::GameObject* controls);
/// The on-screen steering wheel and the two steering buttons.
void BuildSteering(HudContext& c, eng::GameObject* controls);
/// The pedals and the gear panel with its handbrake and warnings.
void BuildGearPanel(HudContext& c, eng::GameObject* controls, eng::GameObject* dashboard);
/// The speedometer, rev counter and dashboard lamps; returns the dashboard.
eng::GameObject* BuildDashboard(HudContext& c, eng::GameObject* controls);
/// The context buttons of stops, pick-up sites and the ferry, and the glance buttons shown in the
/// driver's view; returns the glance group.
eng::GameObject* BuildContextButtons(HudContext& c, eng::GameObject* controls);
/// The minimap above the bus, on the canvas, and the two mirror views in the driver's view group.
void BuildMinimap(HudContext& c, eng::GameObject* canvas, eng::GameObject* driverView);
/// The native advert card under the map-change dialog and the dialog's support-us video button.
void BuildAdverts(HudContext& c);
/// The finish and map-change dialogs.
void BuildDialogs(HudContext& c, eng::GameObject* canvas);
/// The loading overlay and the screen fade, each a canvas of its own above the HUD.
void BuildOverlays(HudContext& c);
/// The pause button, the pause panel with its controls page, and the help overlay.
void BuildPause(HudContext& c);

}  // namespace trayek::content::hud

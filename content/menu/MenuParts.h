// The pieces of the menu canvas, each built by its own file, and the look they share.
#pragma once
#include <string>

#include "content/hud/HudKit.h"

namespace trayek {
class MenuManager;
}

namespace trayek::content::menu {

using hud::Calls;
using hud::HudKit;
using hud::Place;

namespace look {
inline const eng::Color kButton{0.09f, 0.12f, 0.16f, 0.82f};
inline const eng::Color kPanel{0.06f, 0.08f, 0.11f, 0.92f};
inline const eng::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline const eng::Color kCaption{0.82f, 0.86f, 0.9f, 1.0f};
inline const eng::Color kAccent{0.98f, 0.76f, 0.12f, 1.0f};
inline const eng::Color kGo{0.1f, 0.6f, 0.3f, 0.94f};
inline const eng::Color kQuiet{0.3f, 0.36f, 0.45f, 0.95f};
inline const eng::Color kStop{0.78f, 0.16f, 0.12f, 0.92f};
}  // namespace look

struct MenuContext {
    HudKit& ui;
    MenuManager& menu;
    eng::GameObject* canvas;
    eng::GameObject* lens;

    eng::GameObject* menuObject() const;
    /// A binding to a handler of the main menu.
    eng::UiCall Menu(const char* method);
    /// The same passing a whole number.
    eng::UiCall Menu(const char* method, int argument);
};

/// A button with a centred caption.
eng::GameObject* LabelButton(MenuContext& c, const std::string& name, eng::GameObject* parent,
                             const Place& place, eng::Color colour, const std::string& caption,
                             Calls calls, int fontSize = 26);
/// A panel with a title along its top, switched off.
eng::GameObject* Dialog(MenuContext& c, const std::string& name, eng::GameObject* parent,
                        const Place& place, const std::string& title);
/// The same binding with an int argument, for any component.
eng::UiCall IntCall(HudKit& ui, eng::GameObject* target, const char* component, const char* method,
                    int argument);

/// Title, money with the free-money button, the tabs and the social buttons.
void BuildTopBar(MenuContext& c);
/// The garage: paging, name and price, buy and select, the glance buttons and the tuning panel.
void BuildGarage(MenuContext& c);
/// The trip panel: eight origins, eight destinations.
void BuildTrip(MenuContext& c);
/// The graphics, steering and traffic panels.
void BuildChoices(MenuContext& c);
/// The UI size and colour-blind rows of the graphics panel.
void BuildDisplaySettings(MenuContext& c, eng::GameObject* panel);
/// The shop (money short) and the reset confirmation.
void BuildDialogs(MenuContext& c);

}  // namespace trayek::content::menu

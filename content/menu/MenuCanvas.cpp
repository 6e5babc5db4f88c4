// The canvas and the helpers its pieces share.
#include "content/menu/MenuCanvas.h"

#include "content/hud/HudArt.h"
#include "content/menu/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/frontend/MenuManager.h"

namespace trayek::content::menu {

eng::GameObject* MenuContext::menuObject() const {
    return &menu.gameObject();
}

// Handlers are bound by name, so renaming a MenuManager method means changing the string at each
// use.
eng::UiCall MenuContext::Menu(const char* method) {
    return ui.Call(menuObject(), "MenuManager", method);
}

eng::UiCall MenuContext::Menu(const char* method, int argument) {
    return IntCall(ui, menuObject(), "MenuManager", method, argument);
}

// Starts from the plain call and sets the argument's kind together with its value.
eng::UiCall IntCall(HudKit& ui, eng::GameObject* target, const char* component, const char* method,
                    int argument) {
    eng::UiCall call = ui.Call(target, component, method);
    call.arg = eng::UiCallArg::Int;
    call.intArg = argument;
    return call;
}

// The caption's box has the button's full size. The button is returned, not the caption, so
// callers can add components to it.
eng::GameObject* LabelButton(MenuContext& c, const std::string& name, eng::GameObject* parent,
                             const Place& place, eng::Color colour, const std::string& caption,
                             Calls calls, int fontSize) {
    eng::GameObject* b =
        c.ui.Button(name, parent, place, hud::art::ButtonWide, colour, std::move(calls));
    c.ui.Label("Teks", b, {{0.5f, 0.5f}, {0, 0}, place.size}, caption, fontSize, look::kText);
    return b;
}

// Starts hidden, so whoever builds one must arrange for it to be shown. Modal switches the dialog
// back on at once because its holder is hidden instead. The title is 40 narrower than the dialog,
// which leaves 20 on each side.
eng::GameObject* Dialog(MenuContext& c, const std::string& name, eng::GameObject* parent,
                        const Place& place, const std::string& title) {
    eng::GameObject* d = c.ui.Dialog(name, parent, place);
    c.ui.Image(d, hud::art::Dialog, look::kPanel);
    c.ui.Label("Judul", d, {{0.5f, 1.0f}, {0, -30}, {place.size.x - 40, 50}}, title, 34,
               look::kAccent);
    d->SetActive(false);
    return d;
}

// The context lives only during this call, so the builders must not keep a reference to it. The
// result is read after the last builder so that it takes in the bindings of all of them.
bool BuildMenuCanvas(ModelKit& kit, MenuManager& menu, eng::GameObject* lens) {
    HudKit ui(kit);
    eng::GameObject* canvas = ui.Canvas("CanvasMenu", 0);
    // The tabs, the showroom and the panels fill the reference screen: the menu grows with the
    // UI size only as far as they still lie apart on the screen.
    canvas->GetComponent<eng::Canvas>()->minimumSize = {1280.0f, 720.0f};
    MenuContext c{ui, menu, canvas, lens};
    BuildGarage(c);
    BuildTrip(c);
    BuildChoices(c);
    BuildTopBar(c);
    BuildDialogs(c);
    return ui.ok();
}

}  // namespace trayek::content::menu

// The two dialogs above every panel: the shop, shown when the money is short for a bus, and the
// confirmation asked before the reset key wipes the progress.
#include "content/menu/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/MenuManager.h"

namespace trayek::content::menu {

namespace {

constexpr eng::Vec2 kDialogSize{640, 340};

void Message(MenuContext& c, eng::GameObject* dialog, const std::string& text) {
    eng::Text* t =
        c.ui.Label("Pesan", dialog, {{0.5f, 0.5f}, {0, 26}, {560, 100}}, text, 22, look::kCaption);
    t->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
}

// A screen-wide holder that dims the menu and catches every pointer while its dialog is open, so
// that nothing beneath it can be pressed; the menu switches the holder.
eng::GameObject* Modal(MenuContext& c, eng::GameObject* canvas, const std::string& name,
                       const std::string& title, eng::GameObject*& box) {
    eng::GameObject* holder = c.ui.Stretch(name, canvas);
    c.ui.Image(holder, nullptr, {0.0f, 0.0f, 0.0f, 0.55f});
    box = Dialog(c, "Dialog", holder, {{0.5f, 0.5f}, {0, 0}, kDialogSize}, title);
    box->SetActive(true);
    box->GetComponent<eng::UiImage>()->color.a = 1.0f;  // nothing shows through it
    holder->SetActive(false);
    return holder;
}

}  // namespace

void BuildDialogs(MenuContext& c) {
    MenuManager& menu = c.menu;
    // Above the menu's panels, below the loading manager's panel and fade.
    eng::GameObject* canvas = c.ui.Canvas("CanvasDialog", 5);
    eng::GameObject* shop = nullptr;
    menu.Shop = Modal(c, canvas, "Shop", "Uang Tidak Cukup", shop);
    Message(c, shop, "Tonton iklan untuk tambahan 1.000 koin, lalu coba beli lagi.");
    LabelButton(c, "TombolIklan", shop, {{0.5f, 0.0f}, {-150, 36}, {270, 68}}, look::kGo,
                "Tonton Iklan", {c.Menu("FreeMoney")});
    LabelButton(c, "TombolTutupShop", shop, {{0.5f, 0.0f}, {150, 36}, {270, 68}}, look::kQuiet,
                "Tutup", {c.Menu("TombolTutupShop")});

    eng::GameObject* reset = nullptr;
    menu.PanelReset = Modal(c, canvas, "PanelReset", "Hapus Progres?", reset);
    Message(c, reset,
            "Uang, bus yang dimiliki, tuning dan semua pilihan akan kembali seperti awal. "
            "Tindakan ini tidak bisa dibatalkan.");
    LabelButton(c, "TombolResetYa", reset, {{0.5f, 0.0f}, {-150, 36}, {270, 68}}, look::kStop,
                "Ya, hapus", {c.Menu("TombolResetYa")});
    LabelButton(c, "TombolResetTidak", reset, {{0.5f, 0.0f}, {150, 36}, {270, 68}}, look::kQuiet,
                "Tidak", {c.Menu("TombolResetTidak")});
}

}  // namespace trayek::content::menu

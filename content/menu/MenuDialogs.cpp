// The two dialogs above every panel: the shop, shown when the money is short for a bus, and the
// confirmation asked before the reset key wipes the progress.
#include "content/menu/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/frontend/MenuManager.h"

namespace trayek::content::menu {

namespace {

constexpr eng::Vec2 kDialogSize{640, 340};

void Message(MenuContext& c, eng::GameObject* dialog, const std::string& text) {
    eng::Text* t =
        c.ui.Label("Pesan", dialog, {{0.5f, 0.5f}, {0, 26}, {560, 100}}, text, 22, look::kCaption);
    t->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
}

}  // namespace

void BuildDialogs(MenuContext& c) {
    MenuManager& menu = c.menu;
    eng::GameObject* shop =
        Dialog(c, "Shop", c.canvas, {{0.5f, 0.5f}, {0, 0}, kDialogSize}, "Uang Tidak Cukup");
    Message(c, shop, "Tonton iklan untuk tambahan 1.000 koin, lalu coba beli lagi.");
    LabelButton(c, "TombolIklan", shop, {{0.5f, 0.0f}, {-150, 36}, {270, 68}}, look::kGo,
                "Tonton Iklan", {c.Menu("FreeMoney")});
    LabelButton(c, "TombolTutupShop", shop, {{0.5f, 0.0f}, {150, 36}, {270, 68}}, look::kQuiet,
                "Tutup", {c.Menu("TombolTutupShop")});
    menu.Shop = shop;

    eng::GameObject* reset =
        Dialog(c, "PanelReset", c.canvas, {{0.5f, 0.5f}, {0, 0}, kDialogSize}, "Hapus Progres?");
    Message(c, reset,
            "Uang, bus yang dimiliki, tuning dan semua pilihan akan kembali seperti awal. "
            "Tindakan ini tidak bisa dibatalkan.");
    LabelButton(c, "TombolResetYa", reset, {{0.5f, 0.0f}, {-150, 36}, {270, 68}}, look::kStop,
                "Ya, hapus", {c.Menu("TombolResetYa")});
    LabelButton(c, "TombolResetTidak", reset, {{0.5f, 0.0f}, {150, 36}, {270, 68}}, look::kQuiet,
                "Tidak", {c.Menu("TombolResetTidak")});
    menu.PanelReset = reset;
}

}  // namespace trayek::content::menu

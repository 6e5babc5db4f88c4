// The dialogs of a trip, and the overlays above the HUD: the loading screen shown while a
// terrain tile loads and the black screen fade (which never catches a pointer); the map-change
// dialog and the loading screen come after the fade to black, so they stand above it.
#include "content/hud/HudArt.h"
#include "content/hud/HudParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/FinishManager.h"
#include "game/trip/GameManager.h"

namespace trayek::content::hud {

namespace {

constexpr eng::Vec2 kDialogSize{600, 340};
constexpr eng::Vec2 kFinishSize{600, 420};
constexpr int kFadeOrder = 20;
constexpr int kAboveFade = kFadeOrder + 1;

eng::GameObject* Dialog(HudContext& c, const std::string& name, eng::GameObject* canvas,
                        const std::string& title, const std::string& message,
                        eng::Vec2 size = kDialogSize) {
    eng::GameObject* d = c.ui.Dialog(name, canvas, {{0.5f, 0.5f}, {0, 10}, size});
    c.ui.Image(d, art::Dialog, style::kPanel);
    c.ui.Label("Judul", d, {{0.5f, 1.0f}, {0, -28}, {560, 52}}, title, 38, style::kAccent);
    eng::Text* text =
        c.ui.Label("Pesan", d, {{0.5f, 0.5f}, {0, 26}, {520, 80}}, message, 21, style::kCaption);
    text->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
    d->SetActive(false);
    return d;
}

}  // namespace

void BuildDialogs(HudContext& c, eng::GameObject* canvas) {
    HudKit& ui = c.ui;
    GameManager& trip = c.trip;
    eng::GameObject* tripObject = c.tripObject();

    // Taller than the other dialogs: under the title and the question, the fare, the two
    // answers, and the maker's pages on a row of their own along the bottom edge.
    eng::GameObject* finish =
        Dialog(c, "PanelFinish", canvas, "Sampai di Tujuan!",
               "Perjalanan selesai. Tonton iklan untuk ongkos tiga kali lipat?", kFinishSize);
    // The fare row meets in the middle: the caption ends a gap left of it, the figure starts a
    // gap right of it, so a long fare grows away from its caption.
    const eng::Vec2 bottom{0.5f, 0.0f};
    constexpr float kFareY = 150.0f, kFareGap = 8.0f;
    ui.Label("LabelGaji", finish, {bottom, {-kFareGap - 120, kFareY}, {240, 40}}, "Ongkos:", 24,
             style::kCaption, eng::TextAnchor::MiddleRight);
    auto* fare = finish->AddComponent<FinishManager>();
    fare->gameManager = &trip;
    // The fare of the trip, written by the panel when it first opens.
    fare->gaji = ui.Label("Gaji", finish, {bottom, {kFareGap + 110, kFareY}, {220, 40}}, "0", 28,
                          style::kAccent, eng::TextAnchor::MiddleLeft);
    WideButton(c, "TombolFinishYes", finish, {bottom, {-140, 70}, {250, 68}}, style::kGo,
               "Ya, tiga kali", {ui.Call(tripObject, "GameManager", "TombolFinishYes")});
    WideButton(c, "TombolFinishNo", finish, {bottom, {140, 70}, {250, 68}}, style::kQuiet, "Tidak",
               {ui.Call(tripObject, "GameManager", "TombolFinishNo")});
    // The maker's pages, at the end of every trip.
    WideButton(c, "TombolInstagram", finish, {bottom, {-90, 14}, {160, 40}}, style::kButton,
               "Instagram", {ui.Call(tripObject, "GameManager", "TombolInstagram")});
    WideButton(c, "TombolYoutube", finish, {bottom, {90, 14}, {160, 40}}, style::kButton, "YouTube",
               {ui.Call(tripObject, "GameManager", "TombolYoutube")});
    trip.PanelFinish = finish;

    // Opened by the paid teleport when the money is short: the free teleport is one advert away.
    eng::GameObject* shop = Dialog(c, "PanelShop", canvas, "Uang Tidak Cukup",
                                   "Teleport butuh 200 koin. Tonton iklan untuk teleport gratis?");
    WideButton(c, "TombolTeleportIklan", shop, {{0.5f, 0.0f}, {-140, 34}, {250, 68}}, style::kGo,
               "Tonton Iklan", {ui.Call(tripObject, "GameManager", "TombolTeleport")});
    WideButton(c, "TombolTutupShop", shop, {{0.5f, 0.0f}, {140, 34}, {250, 68}}, style::kQuiet,
               "Tutup", {ui.Call(tripObject, "GameManager", "TombolTutupShop")});
    trip.Shop = shop;

    // The map change fades the screen to black before this dialog opens, so it has a canvas of
    // its own above the fade.
    eng::GameObject* mapCanvas = ui.Canvas("CanvasPeta", kAboveFade);
    eng::GameObject* next = Dialog(c, "PanelLoadingMap", mapCanvas, "Wilayah Berikutnya",
                                   "Bus sampai di batas peta. Lanjutkan ke peta berikutnya?");
    WideButton(c, "TombolNextMap", next, {{0.5f, 0.0f}, {0, 34}, {300, 68}}, style::kGo, "Lanjut",
               {ui.Call(tripObject, "GameManager", "TombolNextMap")});
    trip.PanelLoadingMap = next;
}

void BuildOverlays(HudContext& c) {
    HudKit& ui = c.ui;
    GameManager& trip = c.trip;

    // Hidden at the start: the driving scene has no terrain tiles yet, and the trip controller
    // hides the overlay only once a tile has loaded.
    // Shown while a tile loads behind the black screen: above the fade too.
    eng::GameObject* loading = ui.Canvas("CanvasLoading", kAboveFade + 1);
    ui.Image(ui.Stretch("Latar", loading), nullptr, {0.04f, 0.06f, 0.09f, 1.0f});
    ui.Label("Judul", loading, {{0.5f, 0.5f}, {0, 60}, {800, 60}}, "Memuat peta...", 40,
             eng::Color(1.0f));
    ui.Picture("BingkaiLoading", loading, {{0.5f, 0.0f}, {0, 96}, {908, 32}}, art::ButtonWide,
               {0.2f, 0.23f, 0.28f, 1.0f});
    eng::UiImage* bar = ui.Picture("LoadingBar", loading, {{0.5f, 0.0f}, {0, 100}, {900, 24}},
                                   nullptr, style::kAccent);
    bar->type = eng::ImageType::Filled;
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->SetFillAmount(0.0f);
    trip.loadingBar = bar;
    loading->SetActive(false);
    trip.CanvasLoading = loading;

    // Black and opaque at first: the trip controller uncovers the view on its first frame.
    eng::GameObject* fade = ui.Canvas("CanvasFade", kFadeOrder);
    eng::UiImage* screen =
        ui.Image(ui.Stretch("ScreenFade", fade), nullptr, {0.0f, 0.0f, 0.0f, 1.0f});
    screen->raycastTarget = false;
    trip.screenFade = screen;
}

}  // namespace trayek::content::hud

// The top bar spans the screen's width whatever its shape; its items hang from its two ends, so
// they keep their places on wider phones, and its middle is left to the advert banner.
#include "content/ModelKit.h"
#include "content/hud/HudArt.h"
#include "content/hud/HudParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/trip/GameManager.h"

namespace trayek::content::hud {

namespace {
constexpr float kBarHeight = 72.0f;
}  // namespace

void BuildTopBar(HudContext& c, eng::GameObject* canvas) {
    HudKit& ui = c.ui;
    GameManager& trip = c.trip;

    eng::GameObject* bar = ui.kit().Empty("PanelTopMenu", canvas);
    auto& r = eng::RectTransform::Require(*bar);
    r.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    r.SetPivot({0.5f, 1.0f});
    r.SetAnchoredPosition({0.0f, 0.0f});
    r.SetSizeDelta({0.0f, kBarHeight});
    ui.Image(bar, art::BarShade, {0.03f, 0.05f, 0.08f, 0.8f})->raycastTarget = false;
    trip.PanelTopMenu = bar;

    const eng::Vec2 left{0.0f, 0.5f}, right{1.0f, 0.5f};
    ui.Picture("IkonUang", bar, {left, {18, 0}, {40, 40}}, art::Coin, eng::Color(1.0f));
    trip.Uang = ui.Label("Uang", bar, {left, {66, 0}, {180, 40}}, "0", 30, eng::Color(1.0f),
                         eng::TextAnchor::MiddleLeft);
    ui.Label("LabelGaji", bar, {left, {262, 13}, {150, 18}}, "ONGKOS", 13, style::kCaption,
             eng::TextAnchor::MiddleLeft);
    trip.gaji = ui.Label("gaji", bar, {left, {262, -9}, {150, 30}}, "0", 24, style::kAccent,
                         eng::TextAnchor::MiddleLeft);

    // The trip's two cities, under the minimap: the middle of the bar is where the advert banner
    // hangs.
    eng::GameObject* route = ui.Rect("PanelRute", canvas, {{1.0f, 1.0f}, {-110, -270}, {180, 52}});
    ui.Image(route, art::ButtonWide, style::kButton)->raycastTarget = false;
    trip.Origin =
        ui.Label("Origin", route, {{0.5f, 1.0f}, {0, -3}, {170, 22}}, "", 17, eng::Color(1.0f));
    ui.Picture("IkonArah", route, {{0.0f, 0.0f}, {8, 6}, {18, 18}}, art::IconChevronRight,
               style::kAccent);
    trip.Destination =
        ui.Label("Destination", route, {{0.5f, 0.0f}, {6, 4}, {150, 22}}, "", 17, style::kAccent);

    const Place camera{right, {-96, 0}, {60, 58}};
    IconButton(c, "TombolKamera", bar, camera, art::IconCamera, "Kamera",
               {ui.Call(c.targets.cameraRig, "CameraController", "NextCameraMode")});
    // Teleports to the tile's teleport point: for 200 coins, or free after an advert; and home.
    IconButton(c, "TombolTeleport", bar, {right, {-170, 0}, {60, 58}}, art::IconEye, "Gratis",
               {ui.Call(c.tripObject(), "GameManager", "TombolTeleport")});
    IconButton(c, "TombolTeleportBayar", bar, {right, {-244, 0}, {60, 58}}, art::Coin, "200",
               {ui.Call(c.tripObject(), "GameManager", "teleportPlayerPay")});
    IconButton(c, "TombolHome", bar, {right, {-318, 0}, {60, 58}}, art::IconChevronLeft, "Menu",
               {ui.Call(c.tripObject(), "GameManager", "KembaliKemenu")});
    const Place hide{right, {-22, 0}, {60, 58}};
    IconButton(c, "TombolSembunyi", bar, hide, art::IconEye, "Sembunyi",
               {ui.Call(c.tripObject(), "GameManager", "SembunyiKontrol")});
}

}  // namespace trayek::content::hud

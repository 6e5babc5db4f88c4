// Buttons that appear only in a situation: at a passenger stop, a goods site or on the ferry (the
// trip controller shows them), and the glance buttons of the driver's view (the camera shows them).
#include "content/hud/HudArt.h"
#include "content/hud/HudParts.h"
#include "engine/core/GameObject.h"
#include "game/trip/GameManager.h"

namespace trayek::content::hud {

eng::GameObject* BuildContextButtons(HudContext& c, eng::GameObject* controls) {
    HudKit& ui = c.ui;
    GameManager& trip = c.trip;
    eng::GameObject* tripObject = c.tripObject();
    const Place place{{0.5f, 0.0f}, {0, 272}, {300, 72}};

    trip.ButtonBukaPintu =
        WideButton(c, "ButtonBukaPintu", controls, place, style::kGo, "Naikkan Penumpang",
                   {ui.Call(tripObject, "GameManager", "AngkutPenumpang")});
    trip.ButtonPickup = WideButton(c, "ButtonPickup", controls, place, style::kGo, "Muat Barang",
                                   {ui.Call(tripObject, "GameManager", "PickupBarang")});
    trip.ButtonKapal =
        WideButton(c, "ButtonKapal", controls, place, style::kGo, "Berangkatkan Kapal",
                   {ui.Call(tripObject, "GameManager", "TombolKapalMaju")});
    // The ferry's door, beside the sail button while the bus stands on the boarding point and the
    // door onto the quay is shut.
    trip.ButtonPintuKapal = WideButton(
        c, "TombolPintuKapal", trip.ButtonKapal, {{1.0f, 0.5f}, {220, 0}, {200, 60}}, style::kQuiet,
        "Buka Pintu Kapal", {ui.Call(tripObject, "GameManager", "TombolPintuKapal")});
    for (eng::GameObject* b :
         {trip.ButtonBukaPintu, trip.ButtonPickup, trip.ButtonKapal, trip.ButtonPintuKapal})
        b->SetActive(false);

    // Glancing out of the side windows turns the camera below the rig, which the driver's view
    // places at the driver's eyes every frame.
    eng::GameObject* looks = ui.Stretch("TombolLirik", controls);
    eng::GameObject* lens = c.targets.cameraLens;
    const eng::Vec2 size{80, 80};
    IconHold(c, "TombolLirikKiri", looks, {{0.0f, 0.5f}, {110, 0}, size}, art::IconChevronLeft,
             "Lihat Kiri", {ui.Call(lens, "CameraRotate", "KeKiri")},
             {ui.Call(lens, "CameraRotate", "NoKiri")});
    IconHold(c, "TombolLirikKanan", looks, {{1.0f, 0.5f}, {-210, 0}, size}, art::IconChevronRight,
             "Lihat Kanan", {ui.Call(lens, "CameraRotate", "KeKanan")},
             {ui.Call(lens, "CameraRotate", "NoKanan")});
    looks->SetActive(false);  // the camera starts in the follow view
    return looks;
}

}  // namespace trayek::content::hud

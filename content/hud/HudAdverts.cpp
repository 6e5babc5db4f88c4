// The adverts of the map-change dialog, where the player waits for the next tile anyway: a
// native advert card under the dialog, laid out by the game (icon, AdChoices mark, headline,
// body, call to action) and shown once an advert has come, with a button back to the menu; and
// a voluntary video advert in support of the game's makers, offered by a button on the dialog.
#include "content/hud/HudArt.h"
#include "content/hud/HudParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/NativeAds.h"
#include "game/ads/Rewarded.h"
#include "game/trip/GameManager.h"

namespace trayek::content::hud {

namespace {

constexpr eng::Vec2 kCardSize{600, 150};

eng::RawImage* Artwork(HudContext& c, const std::string& name, eng::GameObject* parent,
                       const Place& place) {
    auto* image = c.ui.Rect(name, parent, place)->AddComponent<eng::RawImage>();
    image->color = eng::Color(1.0f);
    return image;
}

}  // namespace

void BuildAdverts(HudContext& c) {
    HudKit& ui = c.ui;
    eng::GameObject* dialog = c.trip.PanelLoadingMap;
    if (!dialog || !dialog->transform().parent()) return;
    eng::GameObject* dialogCanvas = &dialog->transform().parent()->gameObject();
    // The placements live beside the dialog, so they start with the scene and run while the
    // dialog is closed; the card itself shows only inside the dialog.
    eng::GameObject* placements = ui.Stretch("IklanPeta", dialogCanvas);
    auto* native = placements->AddComponent<NativeAds>();
    placements->AddComponent<Rewarded>();

    eng::GameObject* card =
        ui.Rect("PanelIklanNative", dialog, {{0.5f, 0.0f}, {0, -kCardSize.y - 16}, kCardSize});
    ui.Image(card, art::Dialog, style::kPanel);
    native->adNativePanel = card;
    native->adIcon = Artwork(c, "Ikon", card, {{0.0f, 0.5f}, {20, 0}, {110, 110}});
    native->adChoices = Artwork(c, "AdChoices", card, {{1.0f, 1.0f}, {-8, -8}, {24, 24}});
    ui.Label("TandaIklan", card, {{0.0f, 1.0f}, {144, -8}, {60, 20}}, "Iklan", 14, style::kAccent,
             eng::TextAnchor::MiddleLeft);
    native->adHeadline = ui.Label("Judul", card, {{0.0f, 1.0f}, {144, -28}, {300, 30}}, "", 22,
                                  eng::Color(1.0f), eng::TextAnchor::MiddleLeft);
    native->adDescription = ui.Label("Isi", card, {{0.0f, 1.0f}, {144, -60}, {300, 70}}, "", 16,
                                     style::kCaption, eng::TextAnchor::UpperLeft);
    native->adDescription->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
    eng::GameObject* action = ui.Rect("TombolAksi", card, {{1.0f, 0.5f}, {-16, 18}, {128, 48}});
    ui.Image(action, art::ButtonWide, style::kGo);
    native->adCallToAction = ui.Label("Aksi", action, {{0.5f, 0.5f}, {0, 0}, {120, 44}}, "", 18);
    WideButton(c, "TombolMenu", card, {{1.0f, 0.0f}, {-16, 14}, {128, 44}}, style::kQuiet, "Menu",
               {ui.Call(placements, "NativeAds", "TombolMenu")});

    const Place support{{0.0f, 0.0f}, {10, 43}, {136, 50}};
    eng::GameObject* button =
        ui.Button("TombolDukung", dialog, support, art::ButtonWide, style::kQuiet,
                  {ui.Call(placements, "Rewarded", "ShowRewardedAd")});
    ui.Label("Teks", button, {{0.5f, 0.5f}, {0.0f, 0.0f}, support.size}, "Dukung Kami", 18);
}

}  // namespace trayek::content::hud

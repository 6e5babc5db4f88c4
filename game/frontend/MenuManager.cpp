// The menu's start, frame and handlers. Every choice goes straight to the settings store, which is
// all the driving scene reads; the menu itself always runs at quality level 3.
#include "game/frontend/MenuManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/appservices/AppServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/common/Keuangan.h"
#include "game/common/NumberFormat.h"
#include "game/common/SceneLoading.h"
#include "game/common/SetActive.h"
#include "game/common/SettingsKeys.h"
#include "game/common/SndPlayer.h"
#include "game/common/Tags.h"

namespace trayek {

using eng::PlayerPrefs;

namespace {
// Turns menu buttons into panel switches, stored settings and showroom changes. Start reads the
// stored bus index into ID, and ShowBus, ShowNameAndPrice and ShowOwnership each draw their part
// of the showroom from it, so a change of ID must be followed by all three. Browsing changes only
// ID; SelectCar writes it to the store. Money goes through Keuangan, and Update reloads and shows
// it each frame, so purchases and rewards need not touch the money text themselves.
constexpr int kMenuQuality = 3;
constexpr int kMenuFrameRate = 60;
}  // namespace

// ------------------------------------------------------------------ lifecycle

void MenuManager::Awake() {
    // Requested on waking, ahead of any press of the free-money button, because ShowRewardedAd
    // itself only shows and does not load.
    LoadRewardedAd();
}

// ------------------------------------------------------------------ the free-money advert

void MenuManager::LoadRewardedAd() {
    // The placement destroys a held advert first and loads again after every close.
    rewarded_.Load();
}

void MenuManager::DestroyRewardedAd() {
    rewarded_.Destroy();
}

void MenuManager::FreeMoney() {
    ShowRewardedAd();
    SndPlayer::playClick();
}

// A press pays nothing by itself: the coins are added only when the placement calls back. The
// reward it reports is ignored, and the amount is always kRewardCoins.
void MenuManager::ShowRewardedAd() {
    rewarded_.Show([this](const svc::Reward&) { RewardEarned(); });
}

void MenuManager::RewardEarned() {
    Keuangan::AddCurrency(kRewardCoins);
    SndPlayer::playClick();
}

void MenuManager::Start() {
    eng::QualitySettings::SetQualityLevel(PlayerPrefs::HasKey(SettingsKeys::Graphic)
                                              ? PlayerPrefs::GetInt(SettingsKeys::Graphic)
                                              : SettingsKeys::kDefaultGraphic);
    eng::QualitySettings::SetTargetFrameRate(kMenuFrameRate);
    // Must come after the stored level is applied above, since the last call decides the level the
    // menu runs at.
    eng::QualitySettings::SetQualityLevel(kMenuQuality);

    if (Judul) {
        // Without the service the title becomes empty, replacing whatever text the scene had.
        auto* app = gameObject().engine().GetSystem<eng::AppServices>();
        std::string title = app ? app->productName() : std::string();
        // Works byte by byte. The parameter is unsigned char because std::toupper is undefined for
        // negative values, which a plain char can hold for bytes above 127.
        std::transform(title.begin(), title.end(), title.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        Judul->text = title;
    }
    ID = PlayerPrefs::GetInt(SettingsKeys::CarID, SettingsKeys::kDefaultCarID);
    // With five buses, a stored 7 falls back to 0. The store keeps the 7 until SelectCar writes a
    // new choice. An empty list also ends with ID 0, which ShowBus then refuses with a warning.
    if (ID < 0 || ID >= Count()) {
        // A store from a build with more buses; show the first rather than nothing.
        if (ID != 0)
            eng::Log::Warning(fmt::format(
                "MenuManager: stored CarID {} is outside the {} buses on show; showing bus 0", ID,
                Count()));
        ID = 0;
    }
    // A bus already placed in the scene under the Player tag is kept, whatever ID says; ShowBus
    // replaces it at the first NextCar or PrevCar.
    if (!eng::GameObject::FindWithTag(tag::Player)) ShowBus();
    ShowNameAndPrice();
    ShowOwnership();
}

void MenuManager::Update() {
    // One key wipes a whole progress, so it asks first; a menu without the dialog has no reset.
    if (eng::Input::GetKeyDown(kResetKey) && PanelReset && !PanelReset->activeSelf())
        PanelReset->SetActive(true);
    // Reloaded from the store each frame, so the text follows a purchase, a reward or a reset
    // without being told.
    Keuangan::LoadCurrency();
    if (Uang) Uang->text = NumberFormat::Grouped(Keuangan::currency);
}

// ------------------------------------------------------------------ panels

void MenuManager::ShowPanel(eng::GameObject* panel) {
    // The wanted panel is left out of the loop so that one already open is not switched off and on
    // again, which would restart its components' enable handling.
    for (eng::GameObject* p : {PanelGarage, PanelMap, PanelGraphic, PanelControl, PanelTraffic})
        if (p != panel) SetActive(p, false);
    SetActive(panel, true);
    SndPlayer::playClick();
}

void MenuManager::TombolGarage() {
    ShowPanel(PanelGarage);
}
void MenuManager::TombolMap() {
    ShowPanel(PanelMap);
}
void MenuManager::TombolGraphic() {
    ShowPanel(PanelGraphic);
}
void MenuManager::TombolControl() {
    ShowPanel(PanelControl);
}
void MenuManager::TombolTraffic() {
    ShowPanel(PanelTraffic);
}

// Swaps two panels that are not in ShowPanel's list, so opening the garage, map or a settings
// panel leaves their state alone. TombolTuningTutup is the exact reverse.
void MenuManager::TombolTuning() {
    SetActive(PanelShowroom, false);
    SetActive(PanelTuning, true);
    SndPlayer::playClick();
}

void MenuManager::TombolTuningTutup() {
    SetActive(PanelTuning, false);
    SetActive(PanelShowroom, true);
    SndPlayer::playClick();
}

void MenuManager::TombolTutupShop() {
    SetActive(Shop, false);
    SndPlayer::playClick();
}

// ------------------------------------------------------------------ play and addresses

void MenuManager::TombolPlay() {
    // Stores nothing itself: the drive starts with the bus, origin and destination already in the
    // store.
    SceneLoading::LoadPlay();
    SndPlayer::playClick();
}

void MenuManager::Open(const std::string& url) const {
    auto* app = gameObject().engine().GetSystem<eng::AppServices>();
    // Covers a link left empty in the scene as well as a missing service; either way the button
    // still clicks and only the log tells.
    if (!app || url.empty()) {
        eng::Log::Warning("MenuManager: no address to open");
        return;
    }
    app->OpenUrl(url);
}

void MenuManager::TombolInstagram() {
    Open(instagramUrl);
    SndPlayer::playClick();
}
void MenuManager::TombolYoutube() {
    Open(youtubeUrl);
    SndPlayer::playClick();
}
void MenuManager::TombolMore() {
    Open(moreUrl);
    SndPlayer::playClick();
}
void MenuManager::TombolRate() {
    auto* app = gameObject().engine().GetSystem<eng::AppServices>();
    // The emptiness test has to be made before joining: with the application identifier appended
    // the string would no longer be empty, and Open would accept a bare identifier as an address.
    // The identifier is added without a separator, so the stored prefix must end with whatever
    // belongs before it.
    if (app && !storeDetailsUrl.empty()) Open(storeDetailsUrl + app->applicationIdentifier());
    SndPlayer::playClick();
}

// ------------------------------------------------------------------ choices

void MenuManager::KontrolTombol() {
    // The three control handlers write different words to the same key, so the last press wins.
    // The traffic handlers below work the same way on their own key.
    PlayerPrefs::SetString(SettingsKeys::Setir, SettingsKeys::kSetirButtons);
    SndPlayer::playClick();
}
void MenuManager::KontrolTilt() {
    PlayerPrefs::SetString(SettingsKeys::Setir, SettingsKeys::kSetirTilt);
    SndPlayer::playClick();
}
void MenuManager::KontrolSetir() {
    PlayerPrefs::SetString(SettingsKeys::Setir, SettingsKeys::kSetirWheel);
    SndPlayer::playClick();
}
void MenuManager::TrafficLow() {
    PlayerPrefs::SetString(SettingsKeys::Traffic, SettingsKeys::kTrafficLow);
    SndPlayer::playClick();
}
void MenuManager::TrafficMedium() {
    PlayerPrefs::SetString(SettingsKeys::Traffic, SettingsKeys::kTrafficMedium);
    SndPlayer::playClick();
}
void MenuManager::TrafficHigh() {
    PlayerPrefs::SetString(SettingsKeys::Traffic, SettingsKeys::kTrafficHigh);
    SndPlayer::playClick();
}
void MenuManager::PilihGraphic(int Kualitas) {
    // Stored for the driving scene; the menu keeps its own level.
    PlayerPrefs::SetInt(SettingsKeys::Graphic, Kualitas);
    SndPlayer::playClick();
}

// ------------------------------------------------------------------ the showroom

void MenuManager::ShowBus() {
    // Removal depends on the shown bus carrying the Player tag; a showroom template without it
    // would stay behind when the next one appears. It happens before the index check, so an index
    // without a template leaves the showroom empty.
    if (eng::GameObject* shown = eng::GameObject::FindWithTag(tag::Player)) eng::Destroy(shown);
    if (ID < 0 || ID >= Count() || !vehicles[ID]) {
        eng::Log::Warning(fmt::format("MenuManager: no showroom bus for index {}", ID));
        return;
    }
    // Without a SpawnPoint the bus stands at the world origin, unturned.
    const eng::Vec3 at = SpawnPoint ? SpawnPoint->position() : eng::Vec3(0.0f);
    const eng::Quat turn = SpawnPoint ? SpawnPoint->rotation() : eng::Quat(1, 0, 0, 0);
    eng::Instantiate(*vehicles[ID], at, turn);
}

void MenuManager::ShowOwnership() {
    // Only the exact value kCarOwned counts as owned. Play and Buy get opposite states, so one
    // call sets both for the bus on show.
    const bool owned = PlayerPrefs::GetInt(SettingsKeys::Car(ID)) == SettingsKeys::kCarOwned;
    SetActive(Play, owned);
    SetActive(Buy, !owned);
}

void MenuManager::ShowNameAndPrice() {
    // The name and price lists may be shorter than the bus list; a missing entry shows as blank
    // text instead of being read past the end. With six buses and five prices, bus 5 has no price
    // and BuyCar refuses it.
    if (vehicleNameText)
        vehicleNameText->text = ID < static_cast<int>(vehicleNames.size()) ? vehicleNames[ID] : "";
    if (vehiclePriceText)
        vehiclePriceText->text =
            ID < static_cast<int>(Values.size()) ? NumberFormat::Grouped(Values[ID]) : "";
}

void MenuManager::NextCar() {
    // Stops at the last bus instead of wrapping round: with five buses, ID 4 stays 4. The bus is
    // still rebuilt and the button still clicks.
    if (ID < Count() - 1) ++ID;
    ShowBus();
    ShowOwnership();
    ShowNameAndPrice();
    SndPlayer::playClick();
}

void MenuManager::PrevCar() {
    // Stops at 0, so ID cannot turn negative and index the lists from before their start.
    if (ID > 0) --ID;
    ShowBus();
    ShowOwnership();
    ShowNameAndPrice();
    SndPlayer::playClick();
}

void MenuManager::SelectCar() {
    // The only place that stores the viewed bus as the chosen one; leaving the menu without it
    // keeps the earlier choice.
    PlayerPrefs::SetInt(SettingsKeys::CarID, ID);
    eng::Log::Info(fmt::format("MenuManager: bus {} selected", ID));
    TombolMap();
    SndPlayer::playClick();
}

void MenuManager::BuyCar() {
    // Read straight from the store rather than from Keuangan::currency, so the comparison uses the
    // saved balance.
    Kucing = PlayerPrefs::GetInt(SettingsKeys::Currency);
    // The 0 only avoids reading past the list. The next test turns such a bus away before any
    // comparison, so a missing price is not taken for a free bus.
    const int price = ID < static_cast<int>(Values.size()) ? Values[ID] : 0;
    if (ID >= static_cast<int>(Values.size())) {
        eng::Log::Warning(fmt::format("MenuManager: bus {} has no price; it cannot be bought", ID));
    } else if (Kucing < price) {
        // Reached only when the balance is below the price; an equal balance buys. With 500 coins,
        // a bus at 500 is sold and one at 501 opens the shop.
        SetActive(Shop, true);
    } else {
        PlayerPrefs::SetInt(SettingsKeys::Car(ID), SettingsKeys::kCarOwned);
        Keuangan::DeductCurrency(price);
        // Sets the same button states that ShowOwnership would now read back from the store.
        SetActive(Play, true);
        SetActive(Buy, false);
    }
    SndPlayer::playClick();
}

// ------------------------------------------------------------------ the reset

void MenuManager::TombolResetYa() {
    // Removes all keys, not just progress: control, traffic and graphics choices, the chosen bus
    // and the published city names go too. MapManager writes the names again at its next wake.
    PlayerPrefs::DeleteAll();
    eng::Log::Info("MenuManager: every stored setting was deleted");
    Keuangan::LoadCurrency();  // a store without money is a new player: the full reset
    SetActive(PanelReset, false);
    // Comes after the wipe and the reload, so that the buttons follow the new store. ID is not
    // changed: the same bus stays on show, with its ownership read afresh.
    ShowOwnership();
    SndPlayer::playClick();
}

void MenuManager::TombolResetTidak() {
    SetActive(PanelReset, false);
    SndPlayer::playClick();
}

void MenuManager::Register() {
    // The handlers are registered by name next to the fields. Open, ShowPanel and the Show methods
    // of the showroom are left out, being called only from the code above.
    eng::Reflect<MenuManager>("MenuManager")
        .Field("PanelGarage", &MenuManager::PanelGarage)
        .Field("PanelMap", &MenuManager::PanelMap)
        .Field("PanelGraphic", &MenuManager::PanelGraphic)
        .Field("PanelControl", &MenuManager::PanelControl)
        .Field("PanelTraffic", &MenuManager::PanelTraffic)
        .Field("Uang", &MenuManager::Uang)
        .Field("Judul", &MenuManager::Judul)
        .Field("Play", &MenuManager::Play)
        .Field("Buy", &MenuManager::Buy)
        .Field("Shop", &MenuManager::Shop)
        .Field("vehicleNameText", &MenuManager::vehicleNameText)
        .Field("vehiclePriceText", &MenuManager::vehiclePriceText)
        .Field("SpawnPoint", &MenuManager::SpawnPoint)
        .Field("ID", &MenuManager::ID)
        .Field("vehicleNames", &MenuManager::vehicleNames)
        .Field("Values", &MenuManager::Values)
        .Field("vehicles", &MenuManager::vehicles)
        .Field("Kucing", &MenuManager::Kucing)
        .Field("PanelTuning", &MenuManager::PanelTuning)
        .Field("PanelShowroom", &MenuManager::PanelShowroom)
        .Field("PanelReset", &MenuManager::PanelReset)
        .Field("instagramUrl", &MenuManager::instagramUrl)
        .Field("youtubeUrl", &MenuManager::youtubeUrl)
        .Field("moreUrl", &MenuManager::moreUrl)
        .Field("storeDetailsUrl", &MenuManager::storeDetailsUrl)
        .Method("TombolGarage", &MenuManager::TombolGarage)
        .Method("TombolMap", &MenuManager::TombolMap)
        .Method("TombolGraphic", &MenuManager::TombolGraphic)
        .Method("TombolControl", &MenuManager::TombolControl)
        .Method("TombolTraffic", &MenuManager::TombolTraffic)
        .Method("TombolPlay", &MenuManager::TombolPlay)
        .Method("TombolInstagram", &MenuManager::TombolInstagram)
        .Method("TombolYoutube", &MenuManager::TombolYoutube)
        .Method("TombolMore", &MenuManager::TombolMore)
        .Method("TombolRate", &MenuManager::TombolRate)
        .Method("KontrolTombol", &MenuManager::KontrolTombol)
        .Method("KontrolTilt", &MenuManager::KontrolTilt)
        .Method("KontrolSetir", &MenuManager::KontrolSetir)
        .Method("TrafficLow", &MenuManager::TrafficLow)
        .Method("TrafficMedium", &MenuManager::TrafficMedium)
        .Method("TrafficHigh", &MenuManager::TrafficHigh)
        .Method("PilihGraphic", &MenuManager::PilihGraphic)
        .Method("NextCar", &MenuManager::NextCar)
        .Method("PrevCar", &MenuManager::PrevCar)
        .Method("SelectCar", &MenuManager::SelectCar)
        .Method("BuyCar", &MenuManager::BuyCar)
        .Method("FreeMoney", &MenuManager::FreeMoney)
        .Method("LoadRewardedAd", &MenuManager::LoadRewardedAd)
        .Method("ShowRewardedAd", &MenuManager::ShowRewardedAd)
        .Method("DestroyRewardedAd", &MenuManager::DestroyRewardedAd)
        .Method("TombolTutupShop", &MenuManager::TombolTutupShop)
        .Method("TombolTuning", &MenuManager::TombolTuning)
        .Method("TombolTuningTutup", &MenuManager::TombolTuningTutup)
        .Method("TombolResetYa", &MenuManager::TombolResetYa)
        .Method("TombolResetTidak", &MenuManager::TombolResetTidak);
}

}  // namespace trayek

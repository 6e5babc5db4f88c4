// Labels and names at wake; the origin disables its own destination button, which is the only
// guard against a trip from a city to itself.
#include "game/frontend/MapManager.h"

#include "engine/core/Reflect.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/Cities.h"
#include "game/common/SceneLoading.h"
#include "game/common/SettingsKeys.h"
#include "game/common/SndPlayer.h"

namespace trayek {

using eng::PlayerPrefs;

// Keeps eight cities in separate named members and reaches them by number through small lookup
// tables. Awake labels both panels and publishes the names; TombolOrigin then stores the origin
// and prepares the destination buttons, and TombolDestination stores the destination and asks
// SceneLoading for the drive. City numbers run from 1, table indexes from 0. NameOf and
// DestinationButton do not check the number, so callers must pass 1 to 8, and Cities::kCount must
// not exceed the tables' eight entries.
const std::string& MapManager::NameOf(int city) const {
    const std::string* names[] = {&Satu, &Dua, &Tiga, &Empat, &Lima, &Enam, &Tujuh, &Delapan};
    return *names[city - 1];
}

// Returns null for a button that was not set in the scene, so the caller has to test the result.
eng::Button* MapManager::DestinationButton(int city) const {
    eng::Button* const buttons[] = {Destination1, Destination2, Destination3, Destination4,
                                    Destination5, Destination6, Destination7, Destination8};
    return buttons[city - 1];
}

void MapManager::Awake() {
    eng::Text* const origins[] = {Kota1, Kota2, Kota3, Kota4, Kota5, Kota6, Kota7, Kota8};
    eng::Text* const destinations[] = {KotaDestination1, KotaDestination2, KotaDestination3,
                                       KotaDestination4, KotaDestination5, KotaDestination6,
                                       KotaDestination7, KotaDestination8};
    for (int city = 1; city <= Cities::kCount; ++city) {
        if (origins[city - 1]) origins[city - 1]->text = NameOf(city);
        if (destinations[city - 1]) destinations[city - 1]->text = NameOf(city);
    }
    // Runs on each wake, so names edited in the scene replace those stored by an earlier run.
    PublishCityNames();
}

void MapManager::PublishCityNames() const {
    for (int city = 1; city <= Cities::kCount; ++city)
        PlayerPrefs::SetString(SettingsKeys::Kota(city), NameOf(city));
}

void MapManager::TombolOrigin(int nomor) {
    SndPlayer::playClick();
    if (PanelOrigin) PanelOrigin->SetActive(false);
    if (PanelDestination) PanelDestination->SetActive(true);
    // The panels have already switched at this point: a number out of range still opens the
    // destination panel but leaves the stored origin and the buttons as they were.
    if (nomor < 1 || nomor > Cities::kCount) return;
    PlayerPrefs::SetString(SettingsKeys::Origin, std::string(Cities::WordOf(nomor)));
    PlayerPrefs::SetInt(SettingsKeys::OriginID, nomor);
    // Sets the buttons both ways, not just the origin's. After origin 3, going back and choosing 5
    // enables button 3 again and disables button 5.
    for (int city = 1; city <= Cities::kCount; ++city)
        if (eng::Button* b = DestinationButton(city)) b->interactable = city != nomor;
}

void MapManager::TombolDestination(int nomor) {
    SndPlayer::playClick();
    if (nomor < 1 || nomor > Cities::kCount) return;
    // Both values are written before LoadPlay, so they are in the store when the load begins. If a
    // load is already running, the choice is stored although no new load starts.
    PlayerPrefs::SetString(SettingsKeys::Destination, std::string(Cities::WordOf(nomor)));
    PlayerPrefs::SetInt(SettingsKeys::DestinationID, nomor);
    SceneLoading::LoadPlay();
    SndPlayer::playClick();
}

void MapManager::TombolKembali() {
    if (PanelDestination) PanelDestination->SetActive(false);
    if (PanelOrigin) PanelOrigin->SetActive(true);
    SndPlayer::playClick();
}

void MapManager::Register() {
    auto r = eng::Reflect<MapManager>("MapManager");
    r.Field("Satu", &MapManager::Satu)
        .Field("Dua", &MapManager::Dua)
        .Field("Tiga", &MapManager::Tiga)
        .Field("Empat", &MapManager::Empat)
        .Field("Lima", &MapManager::Lima)
        .Field("Enam", &MapManager::Enam)
        .Field("Tujuh", &MapManager::Tujuh)
        .Field("Delapan", &MapManager::Delapan)
        .Field("PanelOrigin", &MapManager::PanelOrigin)
        .Field("PanelDestination", &MapManager::PanelDestination);
    // Tables of member pointers, in city order, let the loop below register 24 fields. Entry i
    // must belong to city i + 1: index 0 becomes "Kota1", "KotaDestination1" and "Destination1".
    eng::Text* MapManager::*const origins[] = {
        &MapManager::Kota1, &MapManager::Kota2, &MapManager::Kota3, &MapManager::Kota4,
        &MapManager::Kota5, &MapManager::Kota6, &MapManager::Kota7, &MapManager::Kota8};
    eng::Text* MapManager::*const destinations[] = {
        &MapManager::KotaDestination1, &MapManager::KotaDestination2, &MapManager::KotaDestination3,
        &MapManager::KotaDestination4, &MapManager::KotaDestination5, &MapManager::KotaDestination6,
        &MapManager::KotaDestination7, &MapManager::KotaDestination8};
    eng::Button* MapManager::*const buttons[] = {
        &MapManager::Destination1, &MapManager::Destination2, &MapManager::Destination3,
        &MapManager::Destination4, &MapManager::Destination5, &MapManager::Destination6,
        &MapManager::Destination7, &MapManager::Destination8};
    for (int i = 0; i < Cities::kCount; ++i) {
        const std::string n = std::to_string(i + 1);
        r.Field("Kota" + n, origins[i])
            .Field("KotaDestination" + n, destinations[i])
            .Field("Destination" + n, buttons[i]);
    }
    r.Method("TombolOrigin", &MapManager::TombolOrigin)
        .Method("TombolDestination", &MapManager::TombolDestination)
        .Method("TombolKembali", &MapManager::TombolKembali);
}

}  // namespace trayek

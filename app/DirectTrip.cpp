// DirectTrip: the trip keys are written in the pairs the menu's trip panel writes.
#include "app/DirectTrip.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/Cities.h"
#include "game/common/Keuangan.h"
#include "game/common/SceneNames.h"
#include "game/common/SettingsKeys.h"

namespace trayek {
namespace {

using eng::PlayerPrefs;

// One end of the trip: its word key, its number key and the city it is when neither is stored.
void CompleteCity(const char* wordKey, const char* numberKey, const char* defaultWord) {
    const bool hasWord = PlayerPrefs::HasKey(wordKey);
    const bool hasNumber = PlayerPrefs::HasKey(numberKey);
    if (hasWord && hasNumber) return;
    int city = 0;
    if (hasWord) city = Cities::NumberOf(PlayerPrefs::GetString(wordKey));
    if (hasNumber) city = PlayerPrefs::GetInt(numberKey);
    if (!hasWord && !hasNumber) city = Cities::NumberOf(defaultWord);
    // A damaged half names no city: the trip keeps what is stored and the scene reports it.
    if (city < 1 || city > Cities::kCount) return;
    if (!hasWord) PlayerPrefs::SetString(wordKey, std::string(Cities::WordOf(city)));
    if (!hasNumber) PlayerPrefs::SetInt(numberKey, city);
}

}  // namespace

void DirectTrip::Prepare(const std::string& scene) {
    if (scene != SceneNames::Play) return;
    // The menu's first frame: a store without money is a new player, which clears the store.
    Keuangan::LoadCurrency();
    CompleteCity(SettingsKeys::Origin, SettingsKeys::OriginID, SettingsKeys::kDefaultOrigin);
    CompleteCity(SettingsKeys::Destination, SettingsKeys::DestinationID,
                 SettingsKeys::kDefaultDestination);
    eng::Log::Info("started without the menu: the trip goes from city " +
                   std::to_string(PlayerPrefs::GetInt(SettingsKeys::OriginID)) + " to city " +
                   std::to_string(PlayerPrefs::GetInt(SettingsKeys::DestinationID)));
}

}  // namespace trayek

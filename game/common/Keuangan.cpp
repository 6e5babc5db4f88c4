// Money load, save and reset over the settings store.
#include "game/common/Keuangan.h"

#include "engine/core/Reflect.h"
#include "engine/store/PlayerPrefs.h"

namespace trayek {

// Keeps the in-memory amount and the settings store in step, with each change ending in
// SaveCurrency. Loading from a store without the key goes through ClearData, which writes it.
int Keuangan::currency = Keuangan::startingCurrency;

void Keuangan::LoadCurrency() {
    if (!eng::PlayerPrefs::HasKey(SettingsKeys::Currency)) {
        ClearData();
        return;
    }
    currency = eng::PlayerPrefs::GetInt(SettingsKeys::Currency, currency);
}

void Keuangan::SaveCurrency() {
    eng::PlayerPrefs::SetInt(SettingsKeys::Currency, currency);
}

void Keuangan::AddCurrency(int amount) {
    currency = eng::PlayerPrefs::GetInt(SettingsKeys::Currency, currency) + amount;
    SaveCurrency();
}

// Starts from the in-memory amount, unlike AddCurrency, so `currency` must be up to date first.
void Keuangan::DeductCurrency(int amount) {
    currency -= amount;
    SaveCurrency();
}

void Keuangan::ClearData() {
    // Must precede the save, which would otherwise be erased.
    eng::PlayerPrefs::DeleteAll();
    currency = startingCurrency;
    SaveCurrency();
}

void Keuangan::Register() {
    eng::Reflect<Keuangan>("Keuangan");
}

}  // namespace trayek

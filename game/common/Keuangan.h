// The player's money: one static amount mirrored from the settings store, which stays the master
// copy. Every reader reloads it; every change is written through at once.
#pragma once
#include "engine/core/Component.h"
#include "game/common/SettingsKeys.h"

namespace trayek {

class Keuangan : public eng::Component {
  public:
    /// Money of a new player.
    static constexpr int startingCurrency = SettingsKeys::kStartingCurrency;
    /// The current money, mirrored from "Currency".
    static int currency;

    /// Brings `currency` up to date from the store; a store without "Currency" is a new player
    /// and is reset with ClearData.
    static void LoadCurrency();
    /// Stores `currency` under "Currency".
    static void SaveCurrency();
    /// Adds to the stored money (the store's value wins over the in-memory one).
    static void AddCurrency(int amount);
    /// Subtracts from the money without checking the balance; callers check first.
    static void DeductCurrency(int amount);
    /// Deletes every key of the store and starts a new player with startingCurrency.
    static void ClearData();

    static void Register();
};

}  // namespace trayek

// The main menu of the "Menu" scene: money and title, the showroom that pages through the buses,
// buying and selecting a bus, the steering, traffic and graphics choices, the free-money advert,
// the social and store buttons, and the progress reset behind a confirmation dialog.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/RewardedPlacement.h"

namespace eng {
class Template;
class Text;
}  // namespace eng

namespace trayek {

class MenuManager : public eng::Component {
  public:
    // ---- panels (exactly one of the five is shown) ----
    eng::GameObject* PanelGarage = nullptr;
    eng::GameObject* PanelMap = nullptr;
    eng::GameObject* PanelGraphic = nullptr;
    eng::GameObject* PanelControl = nullptr;
    eng::GameObject* PanelTraffic = nullptr;
    // ---- texts and groups ----
    eng::Text* Uang = nullptr;        // money
    eng::Text* Judul = nullptr;       // title
    eng::GameObject* Play = nullptr;  // shown while the bus on show is owned
    eng::GameObject* Buy = nullptr;   // shown while it is not
    eng::GameObject* Shop = nullptr;  // shown when the money is short for a purchase
    eng::Text* vehicleNameText = nullptr;
    eng::Text* vehiclePriceText = nullptr;
    eng::Transform* SpawnPoint = nullptr;  // where the showroom bus stands
    // ---- the showroom: one entry per bus, in the driving scene's order ----
    int ID = 0;  // the bus on show
    std::vector<std::string> vehicleNames;
    std::vector<int> Values;  // prices in coins
    std::vector<std::shared_ptr<eng::Template>> vehicles;
    int Kucing = 0;  // money read at the last purchase attempt
    // ---- the garage's tuning panel and the paging controls it covers ----
    eng::GameObject* PanelTuning = nullptr;
    eng::GameObject* PanelShowroom = nullptr;
    // ---- the reset confirmation ----
    eng::GameObject* PanelReset = nullptr;
    // ---- addresses (settings) ----
    std::string instagramUrl;
    std::string youtubeUrl;
    std::string moreUrl;
    std::string storeDetailsUrl;  // the application's identifier is appended

    /// The reset key (H).
    static constexpr int kResetKey = 104;
    static constexpr int kRewardCoins = 1000;

    void TombolGarage();
    void TombolMap();
    void TombolGraphic();
    void TombolControl();
    void TombolTraffic();
    void TombolPlay();
    void TombolInstagram();
    void TombolYoutube();
    void TombolMore();
    void TombolRate();
    void KontrolTombol();
    void KontrolTilt();
    void KontrolSetir();
    void TrafficLow();
    void TrafficMedium();
    void TrafficHigh();
    void PilihGraphic(int Kualitas);
    void NextCar();
    void PrevCar();
    void SelectCar();
    void BuyCar();
    void FreeMoney();
    /// Closes the shop panel.
    void TombolTutupShop();
    /// Opens the tuning panel over the paging controls, and closes it again.
    void TombolTuning();
    void TombolTuningTutup();
    /// The reset dialog's answers: yes deletes every saved key, no keeps them.
    void TombolResetYa();
    void TombolResetTidak();

    /// The menu's rewarded advert: loaded when the menu wakes and after every close.
    void LoadRewardedAd();
    void ShowRewardedAd();
    void DestroyRewardedAd();
    /// The loaded advert, or none.
    const std::shared_ptr<svc::RewardedAd>& _rewardedAd() const { return rewarded_.ad(); }
    /// The money earned by watching the free-money advert to the end.
    void RewardEarned();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Register();

  private:
    RewardedPlacement rewarded_;
    void ShowPanel(eng::GameObject* panel);
    void ShowBus();
    void ShowOwnership();
    void ShowNameAndPrice();
    void Open(const std::string& url) const;
    int Count() const { return static_cast<int>(vehicles.size()); }
};

}  // namespace trayek

// The menu's trip panel: names the eight cities on the origin and destination buttons, publishes
// the names to the settings store, stores the chosen origin and destination and starts the drive.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace trayek {

class MapManager : public eng::Component {
  public:
    // Display names of cities 1 to 8.
    std::string Satu, Dua, Tiga, Empat, Lima, Enam, Tujuh, Delapan;
    eng::GameObject* PanelOrigin = nullptr;
    eng::GameObject* PanelDestination = nullptr;
    eng::Text *Kota1 = nullptr, *Kota2 = nullptr, *Kota3 = nullptr, *Kota4 = nullptr,
              *Kota5 = nullptr, *Kota6 = nullptr, *Kota7 = nullptr, *Kota8 = nullptr;
    eng::Text *KotaDestination1 = nullptr, *KotaDestination2 = nullptr, *KotaDestination3 = nullptr,
              *KotaDestination4 = nullptr, *KotaDestination5 = nullptr, *KotaDestination6 = nullptr,
              *KotaDestination7 = nullptr, *KotaDestination8 = nullptr;
    eng::Button *Destination1 = nullptr, *Destination2 = nullptr, *Destination3 = nullptr,
                *Destination4 = nullptr, *Destination5 = nullptr, *Destination6 = nullptr,
                *Destination7 = nullptr, *Destination8 = nullptr;

    /// Origin button `nomor` (1..8): switches to the destination panel and stores the origin.
    void TombolOrigin(int nomor);
    /// Destination button `nomor` (1..8): stores the destination and starts the drive.
    void TombolDestination(int nomor);
    /// Back from the destination panel to the origin panel.
    void TombolKembali();
    /// Writes "Kota1".."Kota8" from the eight name fields.
    void PublishCityNames() const;

    void Awake() override;

    static void Register();

  private:
    const std::string& NameOf(int city) const;
    eng::Button* DestinationButton(int city) const;
};

}  // namespace trayek

// Every key of the settings store the game uses, with the values it may hold and the defaults the
// readers apply, in one place so that the menu and the driving scene agree on them.
#pragma once
#include <string>

namespace trayek {

class SettingsKeys {
  public:
    // ---- money (Keuangan) ----
    /// int; absent means a new player: the money load resets the whole store.
    static constexpr const char* Currency = "Currency";
    static constexpr int kStartingCurrency = 4000;

    // ---- buses ----
    /// int, default 0: the index of the selected bus in the vehicle lists.
    static constexpr const char* CarID = "CarID";
    static constexpr int kDefaultCarID = 0;
    /// int, default 0: "Car" + n holds kCarOwned when bus n is owned.
    static std::string Car(int index);
    static constexpr int kCarOwned = 3;

    // ---- steering ----
    /// string, default "" (read as the steering wheel).
    static constexpr const char* Setir = "Setir";
    static constexpr const char* kSetirWheel = "Setir";
    static constexpr const char* kSetirButtons = "Tombol";
    static constexpr const char* kSetirTilt = "Tilt";

    // ---- traffic ----
    /// string, default "" (read as "Medium").
    static constexpr const char* Traffic = "Traffic";
    static constexpr const char* kTrafficLow = "Low";
    static constexpr const char* kTrafficMedium = "Medium";
    static constexpr const char* kTrafficHigh = "High";

    // ---- graphics ----
    /// int, presence-tested; absent means quality level kDefaultGraphic.
    static constexpr const char* Graphic = "Graphic";
    static constexpr int kDefaultGraphic = 3;

    // ---- the trip ----
    /// string, presence-tested; the driving scene writes kDefaultOrigin when absent.
    static constexpr const char* Origin = "Origin";
    static constexpr const char* kDefaultOrigin = "Satu";
    /// int, default 0: the origin's city number 1..8.
    static constexpr const char* OriginID = "OriginID";
    /// string, presence-tested; the driving scene writes kDefaultDestination when absent.
    static constexpr const char* Destination = "Destination";
    static constexpr const char* kDefaultDestination = "Dua";
    /// int, default 0: the destination's city number 1..8.
    static constexpr const char* DestinationID = "DestinationID";
    /// string, default "": "Kota" + n, the display name of city n.
    static std::string Kota(int city);

    // ---- display ----
    /// float, presence-tested; absent means 1 (100 %): the size of the whole UI, held within
    /// kMinSkalaUI..kMaxSkalaUI, changed in steps of kSkalaUIStep.
    static constexpr const char* SkalaUI = "SkalaUI";
    static constexpr float kDefaultSkalaUI = 1.0f, kMinSkalaUI = 0.8f, kMaxSkalaUI = 1.5f;
    static constexpr float kSkalaUIStep = 0.1f;
    /// int, default 0; 1 shows the GPS line, the traffic lights and the HUD's signal and warning
    /// lamps in colours that stay apart for colour-blind players.
    static constexpr const char* ButaWarna = "ButaWarna";

    // ---- tuning, per bus (float, default 0) ----
    static std::string CamberFL(int index);
    static std::string CamberFR(int index);
    static std::string CamberRL(int index);
    static std::string CamberRR(int index);
    static std::string AirSus(int index);
};

}  // namespace trayek

// Three buses: the city bus, a taller intercity coach and a short town bus.
#include "content/BusLineup.h"

#include "content/ContentAssets.h"
#include "game/common/SettingsKeys.h"

namespace trayek::content {

std::vector<BusOffer> BusLineup() {
    std::vector<BusOffer> lineup;

    BusOffer city{"Bus Kota", SettingsKeys::kStartingCurrency, {}};
    city.layout.chassis.name = "Bus0";
    lineup.push_back(city);

    BusOffer coach{"Bus Antarkota", 7500, {}};
    coach.layout.chassis.name = "Bus1";
    coach.layout.chassis.length = 12.5f;
    coach.layout.chassis.height = 3.4f;
    coach.layout.chassis.frontAxle = 3.5f;
    coach.layout.chassis.wheelbase = 6.2f;
    coach.layout.chassis.mass = 13000.0f;
    coach.layout.paint = asset::BusPaintRed;
    lineup.push_back(coach);

    BusOffer town{"Bus Mini", 12000, {}};
    town.layout.chassis.name = "Bus2";
    town.layout.chassis.length = 10.0f;
    town.layout.chassis.height = 2.9f;
    town.layout.chassis.frontAxle = 2.8f;
    town.layout.chassis.wheelbase = 5.0f;
    town.layout.chassis.mass = 9000.0f;
    town.layout.doorZ = 4.0f;
    town.layout.seatRows = 4;
    town.layout.paint = asset::BusPaintGreen;
    lineup.push_back(town);
    return lineup;
}

}  // namespace trayek::content

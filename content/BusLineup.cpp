// Five buses, cheapest first: the city bus, the intercity coach, the short town bus, the
// double-decker and the three-axle tour coach. City buses are geared for town (a governed
// 80-90 km/h and a brisk pull away), coaches tall for the highway (about 110 km/h) with the
// bigger engine that needs.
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
    coach.layout.drive.finalDrive = 4.85f;
    coach.layout.drive.torqueScale = 1.35f;
    coach.layout.drive.dragArea = 5.0f;
    coach.layout.drive.maxBrakeTorque = 10000.0f;
    coach.layout.roofUnit = true;
    coach.layout.paint = asset::BusPaintRed;
    lineup.push_back(coach);

    // An older town bus: no strobe bar, and its trailer lamps were never bound.
    BusOffer town{"Bus Mini", 12000, {}};
    town.layout.chassis.name = "Bus2";
    town.layout.chassis.length = 10.0f;
    town.layout.chassis.height = 2.9f;
    town.layout.chassis.frontAxle = 2.8f;
    town.layout.chassis.wheelbase = 5.0f;
    town.layout.chassis.mass = 9000.0f;
    town.layout.drive.finalDrive = 6.2f;
    town.layout.drive.dragArea = 4.0f;
    town.layout.drive.maxBrakeTorque = 7000.0f;
    town.layout.doorZ = 4.0f;
    town.layout.seatRows = 4;
    town.layout.paint = asset::BusPaintGreen;
    town.layout.strobes = false;
    town.layout.trailerLampsOnPlaceholder = false;
    lineup.push_back(town);

    BusOffer decker{"Bus Tingkat", 18000, {}};
    decker.layout.chassis.name = "Bus3";
    decker.layout.chassis.height = 4.2f;
    decker.layout.chassis.mass = 14500.0f;
    decker.layout.drive.torqueScale = 1.3f;
    decker.layout.drive.dragArea = 5.6f;
    decker.layout.drive.maxBrakeTorque = 10500.0f;
    decker.layout.upperDeck = true;
    decker.layout.paint = asset::BusPaintOrange;
    lineup.push_back(decker);

    // Three axles: the tandem behind carries the weight of a long coach and both rear axles pull.
    BusOffer tour{"Bus Pariwisata", 25000, {}};
    tour.layout.chassis.name = "Bus4";
    tour.layout.chassis.length = 13.5f;
    tour.layout.chassis.height = 3.6f;
    tour.layout.chassis.frontAxle = 4.0f;
    tour.layout.chassis.wheelbase = 6.6f;
    tour.layout.chassis.sixWheels = true;
    tour.layout.chassis.mass = 16500.0f;
    tour.layout.drive.finalDrive = 4.85f;
    tour.layout.drive.torqueScale = 1.65f;
    tour.layout.drive.dragArea = 5.2f;
    tour.layout.drive.driveSecondRearAxle = true;
    tour.layout.doorZ = 5.6f;
    tour.layout.roofUnit = true;
    tour.layout.paint = asset::BusPaintSilver;
    lineup.push_back(tour);
    return lineup;
}

}  // namespace trayek::content

// The tags that bind the code to the authored scenes; objects are found by these exact words.
#pragma once

namespace trayek::tag {

inline constexpr const char* Player = "Player";                  // the player's bus root
inline constexpr const char* GameController = "GameController";  // the trip controller's object
inline constexpr const char* Finish = "Finish";                  // the destination's trigger volume
inline constexpr const char* Sensor = "Sensor";          // a map-change sensor at a tile edge
inline constexpr const char* Penumpang = "Penumpang";    // a passenger stop's sign
inline constexpr const char* Pickup = "Pickup";          // a goods pick-up site's sign
inline constexpr const char* Kapal = "Kapal";            // the ferry's boarding trigger
inline constexpr const char* KAopen = "KAopen";          // railway crossing: opening trigger
inline constexpr const char* KAclose = "KAclose";        // railway crossing: closing trigger
inline constexpr const char* Waypoint = "Waypoint";      // the bus's holder of the seat paths
inline constexpr const char* Car = "Car";                // a traffic vehicle
inline constexpr const char* Trailer = "Trailer";        // a traffic vehicle's trailer
inline constexpr const char* LampuMerah = "LampuMerah";  // a red-light blocker

}  // namespace trayek::tag

// Names of the built town objects that tests, the console and other builders reach.
#pragma once

namespace trayek::content::city {

inline constexpr const char* kRoot = "Kota";                   // + tile number
inline constexpr const char* kBuildings = "Bangunan";          // parent of the buildings
inline constexpr const char* kTrees = "Pohon";                 // parent of the trees
inline constexpr const char* kStreetLamps = "LampuJalanKota";  // parent of the lamps
inline constexpr const char* kLampLit = "Nyala";               // the lit part of a lamp
inline constexpr const char* kTerminal = "Terminal";
inline constexpr const char* kEntrySign = "GerbangKota";   // + 1 (west) or 2 (east)
inline constexpr const char* kLights = "LampuLaluLintas";  // holds the TrafficLightManager
inline constexpr const char* kLightsKiri = "PerempatanKiri";
inline constexpr const char* kLightsKanan = "PerempatanKanan";
inline constexpr const char* kStops = "HalteJalan";      // parent of the roadside stops
inline constexpr const char* kPickups = "TempatBarang";  // parent of the goods sites
inline constexpr const char* kVillages = "Desa";         // animals and village houses
inline constexpr const char* kPeople = "Warga";          // pedestrians and the cyclist

}  // namespace trayek::content::city

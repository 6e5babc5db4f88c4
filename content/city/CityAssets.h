// The towns' assets, all made by code: one mesh per kind of building (walls, roof, windows, trim
// and awning as sub-meshes, so a building is one object drawn with its own paints), trees, the
// town's lamp post, light heads, the terminal shelter, the entry sign, chickens' and goats'
// clips, and the paints they wear. Every copy of a kind shares its mesh, so the renderer draws
// them together.
#pragma once

namespace eng {
class AssetLibrary;
}

namespace trayek::content {

namespace asset {
// Buildings; each sub-mesh takes the material in the same slot: wall, roof, glass, trim, awning.
inline constexpr const char* Houses[] = {"Rumah1", "Rumah2", "Rumah3", "Rumah4"};
inline constexpr const char* ShopHouses[] = {"Ruko1", "Ruko2", "Ruko3"};
inline constexpr const char* Offices[] = {"Kantor1", "Kantor2"};
inline constexpr const char* Mosque = "Masjid";
inline constexpr const char* MarketHall = "Pasar";
inline constexpr const char* Trees[] = {"PohonBulat", "PohonTinggi"};
inline constexpr const char* TownLampPost = "TiangLampuKota";
inline constexpr const char* LightPole = "TiangLampuLalin";  // pole, arm, housing; dark lenses
inline constexpr const char* TerminalShelter = "AtapTerminal";
inline constexpr const char* EntrySign = "GerbangKota";
inline constexpr const char* Crate = "PetiBarang";  // mesh and paint
inline constexpr const char* LampGlow = "CahayaLampu";
// Figures: a body and a head (the clips' pivot) each
inline constexpr const char* ChickenBody = "AyamBadan";
inline constexpr const char* ChickenHead = "AyamKepala";
inline constexpr const char* GoatBody = "KambingBadan";
inline constexpr const char* GoatHead = "KambingKepala";
inline constexpr const char* CowBody = "SapiBadan";
inline constexpr const char* CowHead = "SapiKepala";
inline constexpr const char* PersonBody = "OrangBadan";  // trousers, shirt, skin
// Paints
inline constexpr const char* WallPaints[] = {"DindingKrem",  "DindingPutih", "DindingKuning",
                                             "DindingSalem", "DindingHijau", "DindingBiru",
                                             "DindingAbu"};
inline constexpr const char* RoofPaints[] = {"GentengMerah", "GentengAbu", "GentengHijau",
                                             "GentengCoklat"};
inline constexpr const char* AwningPaints[] = {"TendaMerah", "TendaHijau", "TendaBiru",
                                               "TendaOranye"};
inline constexpr const char* WindowGlass = "KacaJendela";
inline constexpr const char* Wood = "Kayu";
inline constexpr const char* Dome = "Kubah";
inline constexpr const char* Bark = "Batang";
inline constexpr const char* Leaves[] = {"DaunTua", "DaunMuda"};
inline constexpr const char* Pavement = "Trotoar";
inline constexpr const char* SignGreen = "PapanHijau";
inline constexpr const char* LightGreen = "LampuHijau";
inline constexpr const char* Feathers = "BuluAyam";
inline constexpr const char* Comb = "JenggerAyam";
inline constexpr const char* GoatCoat = "BuluKambing";
// Clips of the standing animals (the head pivot nods)
inline constexpr const char* ChickenPeck = "AyamMematuk";
inline constexpr const char* ChickenLook = "AyamMenoleh";
inline constexpr const char* GoatGraze = "KambingMakan";
inline constexpr const char* GoatLook = "KambingMenoleh";
}  // namespace asset

/// Adds the town assets to the library (replacing ones of the same name).
void RegisterCityAssets(eng::AssetLibrary& lib);

}  // namespace trayek::content

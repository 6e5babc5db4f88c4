// The assets of the driving content, all made by code: unit meshes that parts scale, the paints
// and lamp materials, the walker and wiper animations and the synthesised sounds. Scene and
// template files name them; the same names must be in the library when the files are read.
#pragma once
#include <string>

namespace eng {
class Engine;
}

namespace trayek::content {

namespace asset {
// Meshes
inline constexpr const char* Box = "Kotak";          // unit cube centred on the origin
inline constexpr const char* Cylinder = "Silinder";  // radius 0.5, height 1 along y
inline constexpr const char* Sphere = "Bola";        // radius 0.5
inline constexpr const char* Plane = "Bidang";       // 1 x 1 in the x-z plane facing up
// Paints
inline constexpr const char* BusPaint = "CatBus";
inline constexpr const char* BusPaintRed = "CatBusMerah";
inline constexpr const char* BusPaintGreen = "CatBusHijau";
inline constexpr const char* BusPaintSilver = "CatBusPerak";
inline constexpr const char* BusPaintOrange = "CatBusJingga";
inline constexpr const char* Glass = "Kaca";
inline constexpr const char* Tyre = "Ban";
inline constexpr const char* Trim = "Lis";
inline constexpr const char* Seat = "Jok";
inline constexpr const char* Road = "Aspal";
inline constexpr const char* Marking = "Marka";
inline constexpr const char* Grass = "Rumput";
inline constexpr const char* SignBoard = "PapanHalte";
inline constexpr const char* Finish = "Gapura";
inline constexpr const char* Skin = "Kulit";
inline constexpr const char* Shirt1 = "Baju1";
inline constexpr const char* Shirt2 = "Baju2";
inline constexpr const char* Shirt3 = "Baju3";
inline constexpr const char* Trousers = "Celana";
// Traffic car paints, one per colour a car kind may wear
inline constexpr const char* CarPaints[] = {"CatMobilPutih", "CatMobilHitam", "CatMobilPerak",
                                            "CatMobilMerah", "CatMobilBiru",  "CatMobilKuning",
                                            "CatMobilHijau", "CatMobilOranye"};
// Lamp materials (the bus's lamp assembly switches between them)
// What the minimap and mirror cameras draw into; the HUD shows them.
inline constexpr const char* MinimapView = "LayarPetaMini";
inline constexpr const char* MirrorLeftView = "LayarSpionKiri";
inline constexpr const char* MirrorRightView = "LayarSpionKanan";
inline constexpr int kMinimapViewSize = 256;  // pixels, square
inline constexpr int kMirrorViewWidth = 240, kMirrorViewHeight = 120;

inline constexpr const char* LampOff = "LampuMati";
inline constexpr const char* LampYellow = "LampuKuning";
inline constexpr const char* LampRed = "LampuMerah";
inline constexpr const char* LampWhite = "LampuPutih";
inline constexpr const char* StrobeOff = "LampuStroboOff";
inline constexpr const char* StrobeOn = "LampuStroboOn";
// Animations
inline constexpr const char* WalkerIdle = "PenumpangDiam";
inline constexpr const char* WalkerWalk = "PenumpangJalan";
inline constexpr const char* WalkerSit = "PenumpangDuduk";
inline constexpr const char* WalkerRun = "PenumpangLari";
inline constexpr const char* WiperSweep = "WiperSapu";
// Sounds
inline constexpr const char* EngineLoop = "MesinBus";           // heard from outside the bus
inline constexpr const char* EngineInterior = "MesinBusKabin";  // muffled by the cabin
inline constexpr const char* Horn = "Klakson";
inline constexpr const char* SpecialHorn = "KlaksonTelolet";
inline constexpr const char* BrakeRelease = "RemLepas";
inline constexpr const char* BrakeHold = "RemTahan";
inline constexpr const char* WiperSound = "SuaraWiper";
inline constexpr const char* Click = "Klik";
inline constexpr const char* Beep = "Bip";
inline constexpr const char* EngineStart = "MesinStart";
inline constexpr const char* PassengerVoice = "SuaraPenumpang";
}  // namespace asset

/// The walker's animated part: the clips move this child of the walker's root.
inline constexpr const char* kWalkerBody = "Badan";
/// The wiper arm's animated part below the wiper pivot.
inline constexpr const char* kWiperArm = "Lengan";
/// The wiper arm at rest, turned about its pivot from upright, degrees.
inline constexpr float kWiperRest = -80.0f;

/// The wave file of a sound in a content folder.
std::string SoundFile(const std::string& contentDir, const std::string& name);
/// Synthesises every sound above into the content folder; false with one error line when a file
/// cannot be written.
bool WriteSounds(const std::string& contentDir);

/// Adds every asset above to the engine's library (replacing ones of the same name). The sounds
/// come from the content folder's wave files; those missing or unreadable there (or all, without
/// a content folder) are synthesised, with one warning line.
void RegisterContentAssets(eng::Engine& engine);

}  // namespace trayek::content

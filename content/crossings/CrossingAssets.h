// The assets of the railway crossing and the ferry, all made by code: a length of track (ballast,
// sleepers and rails in one mesh), the paints of the train, barriers and boats, the barriers' and
// ferry doors' clips and the bell, horn and engine sounds. The tiles' scene files name them.
#pragma once

namespace eng {
class AssetLibrary;
}

namespace trayek::content {

namespace asset {
// Meshes
inline constexpr const char* TrackSection = "RelKereta";  // kTrackSection metres along +z
inline constexpr float kTrackSection = 50.0f;
inline constexpr float kTrackGauge = 1.067f;  // between the rails' inner faces
inline constexpr float kRailTop = 0.55f;      // rail head above the ground the ballast sits on
// Paints
inline constexpr const char* Ballast = "Kricak";
inline constexpr const char* Steel = "Baja";
inline constexpr const char* Concrete = "Beton";
inline constexpr const char* Timber = "Kayu";
inline constexpr const char* StripeRed = "BelangMerah";
inline constexpr const char* StripeWhite = "BelangPutih";
inline constexpr const char* PostGrey = "TiangAbu";
inline constexpr const char* WarningBoard = "PapanPeringatan";
inline constexpr const char* LocoPaint = "CatLokomotif";
inline constexpr const char* CarriagePaint = "CatGerbong";
inline constexpr const char* Roof = "AtapGerbong";
inline constexpr const char* TrainWindow = "JendelaKereta";
inline constexpr const char* HullPaint = "CatLambung";
inline constexpr const char* DeckPaint = "CatDek";
inline constexpr const char* CabinPaint = "CatAnjungan";
inline constexpr const char* Funnel = "CatCerobong";
// Barrier clips (the barrier's arm and lamps move) and ferry door clips (the door leaf turns)
inline constexpr const char* BarrierLower = "PalangTurun";
inline constexpr const char* BarrierDown = "PalangTertutup";  // down, lamps flashing, looped
inline constexpr const char* BarrierRaise = "PalangNaik";
inline constexpr const char* DoorLower = "PintuKapalTurun";
inline constexpr const char* DoorRaise = "PintuKapalNaik";
// Sounds
inline constexpr const char* CrossingBell = "BelPerlintasan";
inline constexpr const char* TrainRumble = "DeruKereta";
inline constexpr const char* FerryHorn = "KlaksonKapal";
inline constexpr const char* FerryEngine = "MesinKapal";
}  // namespace asset

/// The barrier's arm below its pivot, and its two warning lamps, moved by the barrier clips.
inline constexpr const char* kBarrierArm = "Lengan";
inline constexpr const char* kBarrierLampA = "LampuA";
inline constexpr const char* kBarrierLampB = "LampuB";
/// Seconds the arm takes to come down or go up.
inline constexpr float kBarrierSwing = 4.0f;
/// The door leaf below a ferry door's hinge, turned by the door clips.
inline constexpr const char* kDoorLeaf = "Daun";
inline constexpr float kDoorSwing = 3.0f;
/// How far a door leaf turns from standing shut to lying flat, flush with the deck, open.
inline constexpr float kDoorOpenAngle = 90.0f;

/// Adds the crossing assets to the library (replacing ones of the same name).
void RegisterCrossingAssets(eng::AssetLibrary& lib);

}  // namespace trayek::content

// The assets of the world ambience, all made by code: the flag's flip-book frames and cloth,
// the cloud layer, the strobe sheet and its shader, street lamps, and the pedestrians' and
// animals' paints and clips.
#pragma once
#include <string>

namespace eng {
class AssetLibrary;
}

namespace trayek::content {

namespace asset {
inline constexpr int kFlagFrames = 12;
/// Frame i of the waving flag is "BenderaFrame" + i.
inline constexpr const char* FlagFrame = "BenderaFrame";
inline constexpr const char* FlagCloth = "KainBendera";
inline constexpr const char* CloudLayer = "LapisanAwan";  // mesh
inline constexpr const char* Clouds = "Awan";             // material
inline constexpr const char* StrobeSheet = "LembarStrobo";
inline constexpr const char* StrobeShader = "Lampu/Strobo";
inline constexpr const char* LampPost = "TiangLampu";
inline constexpr const char* StreetLampGlow = "LampuJalanNyala";
inline constexpr const char* CowHide = "KulitSapi";
inline constexpr const char* CowPatch = "BelangSapi";
inline constexpr const char* CowGraze = "SapiMakan";
inline constexpr const char* CowLook = "SapiMenoleh";
inline constexpr const char* Pedalling = "SepedaKayuh";
}  // namespace asset

/// The animal's animated part: the clips move this child of the animal's root.
inline constexpr const char* kAnimalHead = "Kepala";
/// The bicycle's wheels, turned by the pedalling clip.
inline constexpr const char* kFrontWheel = "RodaDepan";
inline constexpr const char* kRearWheel = "RodaBelakang";

/// Adds the ambience assets to the library (replacing ones of the same name). The cloud texture
/// is read from the content folder when the builder wrote it there (its noise is a good part of
/// a start), and made again when it is missing or damaged.
void RegisterAmbienceAssets(eng::AssetLibrary& lib, const std::string& contentDir = "");
/// Where the builder keeps the cloud texture.
std::string CloudTextureFile(const std::string& contentDir);
/// The content builder's step: writes the cloud texture; false with one error line on failure.
bool WriteAmbienceTextures(const std::string& contentDir);

}  // namespace trayek::content

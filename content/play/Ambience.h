// The sky of the driving scene "Play": the compressed day with its sun, sky, haze and cloud
// layer. The figures' names below are those the tiles' roadside life is built with.
#pragma once

namespace trayek::content {

class ModelKit;
struct DrivingSceneLayout;

/// Names of the built objects that tests and the console reach.
namespace ambience {
inline constexpr const char* kDayAndNight = "SiangMalam";
inline constexpr const char* kClouds = "Awan";
inline constexpr const char* kFlag = "Bendera";
inline constexpr const char* kPedestrian = "PejalanKaki";
inline constexpr const char* kCow = "Sapi";
inline constexpr const char* kCyclist = "Pesepeda";
}  // namespace ambience

/// Builds the day and the sky into the kit's scene. Needs the scene's sun (its first directional
/// light) and its sky settings built first; the day drives that sun and the sky's own copy.
void BuildAmbience(ModelKit& kit, const DrivingSceneLayout& layout);

}  // namespace trayek::content

// The HUD's artwork, painted by code: the steering wheel, the dials and their needles, the pedals,
// button and panel backgrounds, the icons, and the daytime sky. The content builder paints the
// textures once and writes them as plain pixel files into the content folder; the game loads those.
// The scene file names them; they must be in the library when it is read.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Engine;
class Texture;
}  // namespace eng

namespace trayek::content::hud {

namespace art {
// Controls and panels
inline constexpr const char* Wheel = "HudRodaSetir";
inline constexpr const char* SpeedDial = "HudDialKecepatan";
inline constexpr const char* RpmDial = "HudDialPutaran";
inline constexpr const char* Needle = "HudJarum";
inline constexpr const char* NeedleCap = "HudTutupJarum";
inline constexpr const char* GasPedal = "HudPedalGas";
inline constexpr const char* BrakePedal = "HudPedalRem";
inline constexpr const char* ButtonSquare = "HudTombolKotak";
inline constexpr const char* ButtonWide = "HudTombolLebar";
inline constexpr const char* GearKey = "HudTombolGigi";
inline constexpr const char* Dialog = "HudPanelDialog";
inline constexpr const char* BarShade = "HudBayanganBar";
inline constexpr const char* Coin = "HudKoin";
// Icons: white on transparent, coloured by their image
inline constexpr const char* IconHeadLamp = "IkonLampu";
inline constexpr const char* IconHighBeam = "IkonLampuJauh";
inline constexpr const char* IconLeft = "IkonRetingKiri";
inline constexpr const char* IconRight = "IkonRetingKanan";
inline constexpr const char* IconHazard = "IkonHazard";
inline constexpr const char* IconHorn = "IkonKlakson";
inline constexpr const char* IconTune = "IkonTelolet";
inline constexpr const char* IconWiper = "IkonWiper";
inline constexpr const char* IconStrobe = "IkonStrobo";
inline constexpr const char* IconDoor = "IkonPintu";
inline constexpr const char* IconEngine = "IkonMesin";
inline constexpr const char* IconLuggage = "IkonBagasi";
inline constexpr const char* IconCamera = "IkonKamera";
inline constexpr const char* IconEye = "IkonMata";
inline constexpr const char* IconPark = "IkonParkir";
inline constexpr const char* IconChevronLeft = "IkonLirikKiri";
inline constexpr const char* IconChevronRight = "IkonLirikKanan";
// The sky material
inline constexpr const char* Sky = "LangitSiang";
}  // namespace art

/// A dial's scale: the value at full scale, the needle angles (degrees about z, counter-clockwise
/// positive, 0 pointing up) at zero and at full scale, the tick steps, and where a red band starts
/// (at or above `max`: none). The artwork and the instrument's needle settings both come from it.
struct DialScale {
    float max;
    float startAngle;
    float endAngle;
    float majorStep;
    float minorStep;
    float redFrom;

    /// The needle angle of a value on this scale.
    float AngleOf(float value) const { return startAngle + value / max * (endAngle - startAngle); }
};

/// km/h: 0 at lower left, 120 at lower right, three quarters of a turn clockwise.
inline constexpr DialScale kSpeedScale{120.0f, 135.0f, -135.0f, 20.0f, 10.0f, 120.0f};
/// Engine revolutions per minute: the diesel idles at 600 and governs at 2400.
inline constexpr DialScale kRpmScale{3000.0f, 120.0f, -120.0f, 1000.0f, 250.0f, 2400.0f};

/// The needle image: its pivot (the dial's centre) as a fraction of the image.
inline constexpr float kNeedlePivotY = 0.15f;

/// A texture of the HUD and how to paint it.
struct HudArtwork {
    std::string name;
    std::function<std::shared_ptr<eng::Texture>()> paint;
};
/// Every HUD texture, icons included.
std::vector<HudArtwork> HudArtworks();

/// The folder of the painted textures inside a content folder, and one texture's file there.
std::string HudArtFolder(const std::string& contentDir);
std::string HudArtFile(const std::string& contentDir, const std::string& name);

/// Paints every HUD texture into the content folder's HUD folder; false with one error line when
/// a file cannot be written.
bool WriteHudArt(const std::string& contentDir);

/// Adds every texture and material above to the engine's library (replacing ones of the same
/// name). Textures come from the content folder's files; one that is missing or unreadable there
/// (or every one, without a content folder) is painted instead, with one warning line for all.
void RegisterHudAssets(eng::Engine& engine);

}  // namespace trayek::content::hud

// The colours that carry meaning (the GPS route, red and green traffic lights, the HUD's turn
// signal and warning lamps) and a second set of them that colour-blind players can still tell
// apart: red against a blue-green for the lights, magenta for the route over grey roads and green
// grass, a light blue signal against a red-orange warning. The player chooses the set in the
// display settings ("ButaWarna").
#pragma once
#include "engine/math/Math.h"

namespace trayek {

enum class PaletteRole { GpsLine, LightRed, LightGreen, Indicator, Warning };

struct Palette {
    eng::Color gpsLine, lightRed, lightGreen, indicator, warning;
    eng::Color Of(PaletteRole role) const;
};

class ColourPalette {
  public:
    /// The colours the scenes are made with.
    static const Palette& Normal();
    /// The colour-blind-safe set.
    static const Palette& Safe();
    /// Whether the player chose the safe set.
    static bool SafeChosen();
    /// What to show for a role: the scene's own colour, or the safe set's when it is chosen.
    static eng::Color Show(PaletteRole role, const eng::Color& sceneColour);
};

}  // namespace trayek

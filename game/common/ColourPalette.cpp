// The two palettes. The safe one was chosen by simulating protanopia, deuteranopia and
// tritanopia (the colour-blind palette test): every pair that must differ stays far apart in all
// three, where the usual red and green lights come close for a deuteranope.
#include "game/common/ColourPalette.h"

#include "engine/store/PlayerPrefs.h"
#include "game/common/SettingsKeys.h"

namespace trayek {

eng::Color Palette::Of(PaletteRole role) const {
    switch (role) {
        case PaletteRole::GpsLine:
            return gpsLine;
        case PaletteRole::LightRed:
            return lightRed;
        case PaletteRole::LightGreen:
            return lightGreen;
        case PaletteRole::Indicator:
            return indicator;
        case PaletteRole::Warning:
            return warning;
    }
    return gpsLine;
}

const Palette& ColourPalette::Normal() {
    static const Palette p{
        {1.0f, 0.85f, 0.1f, 1.0f},                // the route line's yellow
        {0.95f, 0.05f, 0.05f, 1.0f},              // stop: the junctions' red lens
        {0.1f, 0.95f, 0.3f, 1.0f},                // go: their green lens
        {1.0f, 0.92156863f, 0.015686275f, 1.0f},  // the signal lamp's blink
        {0.78f, 0.16f, 0.12f, 0.92f},             // the HUD's warnings
    };
    return p;
}

const Palette& ColourPalette::Safe() {
    static const Palette p{
        {1.0f, 0.3f, 1.0f, 1.0f}, {0.85f, 0.1f, 0.0f, 1.0f},  {0.3f, 0.8f, 1.0f, 1.0f},
        {0.3f, 0.8f, 1.0f, 1.0f}, {0.85f, 0.1f, 0.0f, 0.92f},
    };
    return p;
}

bool ColourPalette::SafeChosen() {
    return eng::PlayerPrefs::GetInt(SettingsKeys::ButaWarna) == 1;
}

eng::Color ColourPalette::Show(PaletteRole role, const eng::Color& sceneColour) {
    return SafeChosen() ? Safe().Of(role) : sceneColour;
}

}  // namespace trayek

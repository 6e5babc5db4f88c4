// The HUD's icons: white shapes on transparent 128 x 128 textures, coloured by their images.
#pragma once
#include <vector>

#include "content/hud/HudArt.h"

namespace trayek::content::hud {

/// Every icon named in HudArt.h, with its painter.
std::vector<HudArtwork> IconArtworks();

}  // namespace trayek::content::hud

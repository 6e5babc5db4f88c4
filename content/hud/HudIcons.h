// The HUD's icons: white shapes on transparent 128 x 128 textures, coloured by their images.
#pragma once

namespace eng {
class AssetLibrary;
}

namespace trayek::content::hud {

/// Paints every icon named in HudArt.h into the library.
void AddIcons(eng::AssetLibrary& library);

}  // namespace trayek::content::hud

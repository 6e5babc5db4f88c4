// The UI's name for the shared on-demand font atlas, which lives in engine/render so that text
// meshes in the world take their glyphs from the same atlas.
#pragma once
#include "engine/render/FontAtlas.h"

namespace eng {

using UiFont = FontAtlas;

}  // namespace eng

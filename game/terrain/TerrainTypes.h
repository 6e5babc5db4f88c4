// Registration of the terrain authoring component types.
#pragma once

namespace trayek {

/// Registers the terrain generator and the author's data holders of a tile.
void RegisterTerrainTypes();

}  // namespace trayek

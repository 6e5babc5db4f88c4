// The list of terrain component types.
#include "game/terrain/TerrainTypes.h"

#include "game/terrain/CityGenerator.h"
#include "game/terrain/MeshSize.h"
#include "game/terrain/TerrainGenerator.h"
#include "game/terrain/TileGround.h"

namespace trayek {

void RegisterTerrainTypes() {
    TerrainGenerator::Register();
    CityGenerator::Register();
    MeshSize::Register();
    TileGround::Register();
}

}  // namespace trayek

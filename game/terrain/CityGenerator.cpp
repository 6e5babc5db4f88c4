// The author's groups of a tile, as scene-file fields.
#include "game/terrain/CityGenerator.h"

#include "engine/core/Reflect.h"

namespace trayek {

void CityGenerator::Register() {
    eng::Reflect<CityGenerator>("CityGenerator")
        .Field("cities", &CityGenerator::cities)
        .Field("villages", &CityGenerator::villages)
        .Field("corners", &CityGenerator::corners);
}

}  // namespace trayek

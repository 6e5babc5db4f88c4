// The mesh slot as a scene-file field.
#include "game/terrain/MeshSize.h"

#include "engine/core/Reflect.h"
#include "engine/render/MeshFilter.h"

namespace trayek {

void MeshSize::Register() {
    eng::Reflect<MeshSize>("MeshSize").Field("mesh", &MeshSize::mesh);
}

}  // namespace trayek

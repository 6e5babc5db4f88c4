// The scene layer's registration: it brings the core's types with it, so that a runtime that
// reads scene files registers everything they may name by calling this one function.
#include "engine/scene/SceneTypes.h"

#include "engine/core/TypeRegistry.h"

namespace eng {

void RegisterSceneTypes() {
    RegisterCoreTypes();
}

}  // namespace eng

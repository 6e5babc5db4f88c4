// The arrow's half turn.
#include "game/frontend/Arrow.h"

#include "engine/core/Reflect.h"

namespace trayek {

void Arrow::Start() {
    transform().Rotate(eng::Vec3(0.0f, 180.0f, 0.0f), eng::Space::Self);
}

void Arrow::Register() {
    eng::Reflect<Arrow>("Arrow");
}

}  // namespace trayek

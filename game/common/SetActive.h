// Shows or hides a scene object the game may not have: a panel or button a field names is left
// empty in a scene that has no use for it, and the screens switch them without asking first.
#pragma once
#include "engine/core/GameObject.h"

namespace trayek {

inline void SetActive(eng::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace trayek

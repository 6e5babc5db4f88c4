// A stop that breaks the layout is skipped as a whole: boarding half a stop would move the
// wrong objects into the bus.
#include "game/route/StopReader.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace trayek {

bool StopReader::Read(const eng::Component& owner, const eng::Collider& sign, StopLayout& out) {
    eng::GameObject& signObject = sign.gameObject();
    eng::Transform* root = signObject.transform().parent();
    const char* fault = nullptr;
    if (!root)
        fault = "has no parent stop object";
    else if (root->childCount() < 2)
        fault = "has a stop object without a second child (the group)";
    if (fault) {
        if (reported_.insert(signObject.GetInstanceID()).second)
            eng::Log::Error(
                fmt::format("{} on '{}': sign '{}' (tag \"{}\") {}; the stop is ignored",
                            component_, owner.name(), signObject.name(), signObject.tag(), fault));
        return false;
    }
    out.root = &root->gameObject();
    out.sign = &signObject;
    out.group = &root->GetChild(1)->gameObject();
    return true;
}

}  // namespace trayek

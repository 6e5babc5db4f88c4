// Part lookups of the assembly step. A part that is simply absent is no fault (the field keeps
// its value or takes the placeholder); a part that is there but cannot serve is reported.
#include "game/frontend/PartLookup.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace trayek {

// Resolves model parts by name through GameObject::Find and writes the result into a field the
// caller passes by reference. The plain lookups report success as a bool, while the OrDummy forms
// fall back on Dummy, which searches for the placeholder afresh on each call. RendererOf is the
// last step of both renderer lookups, so a real part and the placeholder face the same check. The
// owner is held by reference and must outlive the lookup object.
PartLookup::PartLookup(const eng::Component& owner, const char* component)
    : owner_(owner), component_(component) {}

bool PartLookup::RendererOf(eng::GameObject& object, const char* part, eng::Renderer*& field) {
    auto* renderer = object.GetComponent<eng::Renderer>();
    if (!renderer) {
        eng::Log::Error(
            fmt::format("{} on '{}': part '{}' has no renderer; the field is left as it was",
                        component_, owner_.name(), part));
        return false;
    }
    field = renderer;
    return true;
}

eng::GameObject* PartLookup::Dummy(const char* part) {
    eng::GameObject* dummy = eng::GameObject::Find(kDummy);
    // The flag lives as long as this lookup object, so one assembly run logs a missing placeholder
    // once, naming the first part that needed it.
    if (!dummy && !reportedNoDummy_) {
        reportedNoDummy_ = true;
        eng::Log::Error(
            fmt::format("{} on '{}': no active placeholder part '{}' for the absent '{}'; such "
                        "fields are left as "
                        "they were",
                        component_, owner_.name(), kDummy, part));
    }
    return dummy;
}

bool PartLookup::Renderer(const char* part, eng::Renderer*& field) {
    eng::GameObject* found = eng::GameObject::Find(part);
    return found && RendererOf(*found, part, field);
}

void PartLookup::RendererOrDummy(const char* part, eng::Renderer*& field) {
    if (eng::GameObject* found = eng::GameObject::Find(part)) {
        // The result is dropped on purpose: a part that exists without a renderer is logged and
        // its field kept, and the return stops the placeholder from hiding that.
        RendererOf(*found, part, field);
        return;
    }
    if (eng::GameObject* dummy = Dummy(part)) RendererOf(*dummy, kDummy, field);
}

bool PartLookup::Object(const char* part, eng::GameObject*& field) {
    eng::GameObject* found = eng::GameObject::Find(part);
    if (!found) return false;
    field = found;
    return true;
}

bool PartLookup::Transform(const char* part, eng::Transform*& field) {
    eng::GameObject* found = eng::GameObject::Find(part);
    if (!found) return false;
    field = &found->transform();
    return true;
}

void PartLookup::TransformOrDummy(const char* part, eng::Transform*& field) {
    if (Transform(part, field)) return;
    if (eng::GameObject* dummy = Dummy(part)) field = &dummy->transform();
}

}  // namespace trayek

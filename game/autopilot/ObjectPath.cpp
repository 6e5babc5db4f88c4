// Paths from the scene roots, and pressing a button the way a click does.
#include "game/autopilot/ObjectPath.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace trayek {

std::string ObjectPath(const eng::GameObject& object) {
    std::string path = object.name();
    for (const eng::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

eng::GameObject* FindObjectPath(eng::Engine& engine, const std::string& path) {
    const std::string root = path.substr(0, path.find('/'));
    const std::string rest = path.size() > root.size() ? path.substr(root.size() + 1) : "";
    eng::GameObject* inactive = nullptr;
    for (const auto& o : engine.objects()) {
        if (o->destroyed() || o->transform().parent() || o->name() != root) continue;
        eng::GameObject* found = o.get();
        if (!rest.empty()) {
            eng::Transform* t = o->transform().Find(rest);
            found = t ? &t->gameObject() : nullptr;
        }
        if (!found) continue;
        if (found->activeInHierarchy()) return found;
        if (!inactive) inactive = found;
    }
    return inactive;
}

bool PressButton(eng::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    auto* button = object->GetComponent<eng::Button>();
    if (!button || !button->enabled()) return false;
    button->Press();
    return true;
}

}  // namespace trayek

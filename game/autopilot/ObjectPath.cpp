// Paths from the scene roots, and pressing a button the way a click does.
#include "game/autopilot/ObjectPath.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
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
    // Only the scenes' roots can start a path: the autopilot asks every frame, and the roots are
    // a few dozen where the objects are thousands. Of several matches the first made wins, the
    // first active one before any inactive.
    eng::GameObject* active = nullptr;
    eng::GameObject* inactive = nullptr;
    auto earlier = [](const eng::GameObject* a, const eng::GameObject* b) {
        return !b || a->GetInstanceID() < b->GetInstanceID();
    };
    std::vector<eng::Scene*> scenes = engine.loadedScenes();
    if (eng::Scene* kept = engine.persistentScene()) scenes.push_back(kept);
    for (const eng::Scene* scene : scenes)
        for (eng::GameObject* o : scene->rootObjects()) {
            if (o->destroyed() || o->name() != root) continue;
            eng::GameObject* found = o;
            if (!rest.empty()) {
                eng::Transform* t = o->transform().Find(rest);
                found = t ? &t->gameObject() : nullptr;
            }
            if (!found) continue;
            eng::GameObject*& slot = found->activeInHierarchy() ? active : inactive;
            if (earlier(o, slot ? &slot->transform().root().gameObject() : nullptr)) slot = found;
        }
    return active ? active : inactive;
}

bool PressButton(eng::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    auto* button = object->GetComponent<eng::Button>();
    if (!button || !button->enabled()) return false;
    button->Press();
    return true;
}

}  // namespace trayek

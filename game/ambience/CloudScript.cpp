// The bus is found by its tag once, at start.
#include "game/ambience/CloudScript.h"

#include "engine/core/Reflect.h"
#include "game/common/Tags.h"

namespace trayek {

// Copies the bus's position onto this object each frame, through a reference that Start fills by
// tag. Without a bus the reference is null, target() returns null and the layer stays where it is.
eng::GameObject* CloudScript::target() const {
    eng::Transform* t = target_.get();
    return t ? &t->gameObject() : nullptr;
}

void CloudScript::Start() {
    eng::GameObject* bus = eng::GameObject::FindWithTag(tag::Player);
    target_ = eng::Ref<eng::Transform>(bus ? &bus->transform() : nullptr);
}

void CloudScript::Update() {
    // The reference is asked again each frame rather than kept as a raw pointer.
    if (eng::Transform* bus = target_.get()) transform().SetPosition(bus->position());
}

void CloudScript::Register() {
    eng::Reflect<CloudScript>("CloudScript");
}

}  // namespace trayek

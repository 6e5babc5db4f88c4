// GameObject: activation, components and messages; the engine keeps the lists.
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

// Implements scene objects and hands to the Engine whatever reaches beyond one object: creation,
// lookup, waking and destruction. The static functions go through the current engine, while
// instance methods use the engine the object was built with. Components added by type name or as
// constructed objects both enter through Attach.
GameObject::GameObject(Engine& engine, std::string name, int64_t id)
    : engine_(engine), name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
    return Engine::Current().CreateObject(std::move(name), scene);
}
GameObject* GameObject::Find(std::string_view name) {
    return Engine::Current().FindObject(name);
}
GameObject* GameObject::FindWithTag(std::string_view tag) {
    return Engine::Current().FindWithTag(tag);
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().FindAllWithTag(tag);
}

Scene* GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().scene_;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_.parent();
    // An object is effectively active when its own flag is on and its parent is effectively
    // active, so the parent's state must be up to date first. Switching on a child below an
    // inactive parent leaves the result false and notifies nobody.
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    if (now)
        engine_.OnHierarchyActivated(*this);
    else
        engine_.OnHierarchyDeactivated(*this);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::Get().Find(typeName);
    if (!info || !info->factory) {
        Log::Error("AddComponent: unknown component type \"" + std::string(typeName) + "\" on \"" +
                   name_ + "\"");
        return nullptr;
    }
    return Attach(info->factory());
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    // typeid of the dereferenced pointer gives the dynamic type, so a component from a factory
    // gets the id of its real class. The owner and id are set before the engine sees the
    // component.
    raw->classId_ = detail::ComponentTypeIndex::ClassId(typeid(*raw));
    components_.push_back(std::move(c));
    engine_.RegisterComponent(raw);
    // During a batch, or on an inactive or dying object, the component is registered but not woken
    // here.
    if (!engine_.inBatch() && activeInHierarchy_ && !pendingDestroy_) engine_.WakeComponent(*raw);
    return raw;
}

void GameObject::SendMessage(const std::string& method, const MethodArg& arg) {
    // Copy: a receiver may add or remove components.
    std::vector<Component*> list;
    // Components added during the call miss this message. The list holds raw pointers, so a
    // component destroyed by a receiver must stay allocated until the loop ends; destroyed() then
    // skips it.
    for (const auto& c : components_) list.push_back(c.get());
    for (Component* c : list)
        if (!c->destroyed()) TypeRegistry::Call(*c, method, arg);
}

void GameObject::BroadcastMessage(const std::string& method, const MethodArg& arg) {
    SendMessage(method, arg);
    // Receivers have already run on this object and may have changed its children; the copy also
    // keeps the loop valid if a child's receiver does so.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* t : kids) t->gameObject().BroadcastMessage(method, arg);
}

void Destroy(GameObject* object, float delay) {
    if (object) object->engine().Destroy(object, delay);
}
void Destroy(Component* component) {
    if (component) component->gameObject().engine().Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Engine& e = object->engine();
    // Scenes belong to roots, so passing a child moves its whole tree.
    e.MoveObjectToScene(&object->transform().root().gameObject(), e.persistentScene());
}

}  // namespace eng

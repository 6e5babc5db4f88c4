// A node of the scene graph: name, tag, layer, active flag, transform and components.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

class Component;
class Scene;
class Engine;

class GameObject {
  public:
    GameObject(Engine& engine, std::string name, int64_t id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// Creates an object in the active scene (or the given one), active, at the origin.
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    /// The first active object with this name in load order, or null.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    int64_t GetInstanceID() const { return id_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switching off disables every component below (OnDisable) and stops their routines.
    void SetActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;
    bool destroyed() const { return pendingDestroy_; }

    // ---- components ----
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds a component by its registered type name; null (and an error line) if unknown.
    Component* AddComponent(std::string_view typeName);
    /// Attaches a constructed component (runs Awake/OnEnable when the object is active).
    Component* Attach(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = ComponentCast<T>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    /// Calls `visit` with every live component that is a T, in order, without building a list.
    template <class T, class F>
    void ForEachComponent(F&& visit) const {
        for (const auto& c : components_)
            if (T* t = ComponentCast<T>(c.get()); t && !c->destroyed()) visit(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (GameObject* o = this; o;
             o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Calls the registered method on every component of this object; missing receivers ignored.
    void SendMessage(const std::string& method, const MethodArg& arg = {});
    /// The same, on this object and every descendant.
    void BroadcastMessage(const std::string& method, const MethodArg& arg = {});

  private:
    friend class Engine;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) return;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActiveInHierarchy();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int64_t id_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    Scene* scene_ = nullptr;  // for roots; children report their root's scene
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);
/// Keeps a root object alive across single scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace eng

namespace eng {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
}  // namespace eng

namespace eng {
template <class T>
Ref<T>::Ref(T* p) : ptr_(p), id_(p ? p->gameObject().GetInstanceID() : 0) {}
}  // namespace eng

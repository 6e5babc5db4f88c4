// Base of every behaviour attached to a scene object, with the engine's lifecycle hooks.
// Hooks: Awake (once, when its object is first active), OnEnable (each time it becomes active
// and enabled), Start (once, before its first Update), FixedUpdate, trigger and collision
// callbacks, Update, LateUpdate, OnDisable, OnDestroy.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentTypeIndex.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

class GameObject;
class Transform;
class Collider;    // engine/physics
struct Collision;  // engine/physics

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    /// Own enabled flag; OnEnable/OnDisable run when it changes while the object is active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // ---- stepped routines and delayed calls ----
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    /// Calls the registered method `method` after `delay` seconds (scaled).
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;
    /// Calls the registered method on every component of this object; missing receivers ignored.
    void SendMessage(const std::string& method, const MethodArg& arg = {}) const;

    // ---- lifecycle hooks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    /// After the object was given another parent (things laid out in the parent, like UI).
    virtual void OnTransformParentChanged() {}

    // ---- engine bookkeeping (not for game code) ----
    bool awakened() const { return awakened_; }
    bool started() const { return started_; }
    /// True from the moment Destroy is asked for (the component goes at the end of the frame).
    bool destroyed() const { return destroyed_ || pendingDestroy_; }
    bool enabledRuntime() const { return enabledRuntime_; }
    /// The component type index's id of this component's class (0 before it is attached).
    uint16_t classId() const { return classId_; }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    uint16_t classId_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledRuntime_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
};

/// A component that can be switched on and off; every component can, so this is a plain alias.
using Behaviour = Component;

template <class T>
T* ComponentCast(Component* c) {
    using Asked = std::remove_cv_t<T>;
    if (!c) return nullptr;
    if constexpr (std::is_same_v<Asked, Component>) {
        return c;
    } else {
        const uint16_t cls = c->classId();
        if (cls == 0) return dynamic_cast<T*>(c);
        std::atomic<uint8_t>& answer = detail::componentCastAnswers<Asked>[cls];
        uint8_t known = answer.load(std::memory_order_relaxed);
        if (known == 0) {
            known = dynamic_cast<T*>(c) ? 2 : 1;
            answer.store(known, std::memory_order_relaxed);
        }
        if (known == 1) return nullptr;
        if constexpr (detail::StaticFromComponent<T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);  // an interface beside Component: only on a match
    }
}

}  // namespace eng

// Included last so that either header can be included first.
#include "engine/core/GameObject.h"

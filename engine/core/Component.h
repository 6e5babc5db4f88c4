// Base of every behaviour attached to a scene object, with the engine's lifecycle hooks.
// Hooks: Awake (once, when its object is first active), OnEnable (each time it becomes active
// and enabled), Start (once, before its first Update), FixedUpdate, trigger and collision
// callbacks, Update, LateUpdate, OnDisable, OnDestroy.
#pragma once
#include <string>
#include <string_view>
#include <vector>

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

    // ---- engine bookkeeping (not for game code) ----
    bool awakened() const { return awakened_; }
    bool started() const { return started_; }
    /// True from the moment Destroy is asked for (the component goes at the end of the frame).
    bool destroyed() const { return destroyed_ || pendingDestroy_; }
    bool enabledRuntime() const { return enabledRuntime_; }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledRuntime_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
};

/// A component that can be switched on and off; every component can, so this is a plain alias.
using Behaviour = Component;

}  // namespace eng

// Included last so that either header can be included first.
#include "engine/core/GameObject.h"

// A scene-object pointer that reads back null once its object is gone: the trip controller keeps
// stop signs and passenger groups copied from the bus's sensors, and those live in terrain tiles
// that are unloaded while the bus drives on.
#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace trayek {

class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(eng::GameObject* object)  // NOLINT: assigned from plain pointers on purpose
        : ptr_(object), id_(object ? object->GetInstanceID() : 0) {}

    /// The object, or null when none was set or it has been deleted since.
    eng::GameObject* get() const { return ptr_ && eng::IsAliveInstance(id_) ? ptr_ : nullptr; }
    eng::GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True when an object was set and has been deleted since.
    bool lost() const { return ptr_ && !eng::IsAliveInstance(id_); }
    bool operator==(const eng::GameObject* other) const { return get() == other; }

  private:
    eng::GameObject* ptr_ = nullptr;
    int64_t id_ = 0;
};

}  // namespace trayek

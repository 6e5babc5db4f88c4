// A reference to a component that notices when its object is destroyed (reads back null), for
// references that may outlive their target (across scene unloads, pools).
#pragma once
#include <cstdint>

namespace eng {

bool IsAliveInstance(int64_t instanceId);

template <class T>
class Ref {
  public:
    using element_type = T;
    Ref() = default;
    explicit Ref(T* p);
    T* get() const { return ptr_ && IsAliveInstance(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    T* ptr_ = nullptr;
    int64_t id_ = 0;
};

}  // namespace eng

// The pooled-object notifications: a component on a pooled object's root implements this to react
// to being handed out and handed back.
#pragma once

namespace trayek {

class IPooled {
  public:
    virtual ~IPooled() = default;
    /// The object has just been handed out and switched on.
    virtual void OnSpawn() = 0;
    /// The object is being handed back; it is still on and is switched off right after.
    virtual void OnRecycle() = 0;
};

}  // namespace trayek

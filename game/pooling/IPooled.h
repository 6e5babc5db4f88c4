// The pooled-object notifications: components on a pooled object's root implement this to react
// to being handed out and handed back. Every such component is told, so a part that belongs to a
// single trip (a lane record, a driver) removes itself here and the pool needs to know no part.
#pragma once

namespace trayek {

class IPooled {
  public:
    virtual ~IPooled() = default;
    /// The object has just been handed out and switched on.
    virtual void OnSpawn() {}
    /// The object is being handed back; it is still on and is switched off right after.
    virtual void OnRecycle() = 0;
};

}  // namespace trayek

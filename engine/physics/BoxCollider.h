// A box shape, centred on `center` in the object's local space, scaled by the object's scale.
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(ColliderKind::Box) {}
    Vec3 center{0.0f};
    Vec3 size{1.0f};

    static void Register();

  protected:
    uint64_t ShapeKey() const override;
};

}  // namespace eng

// A capsule: `height` is the full length including both caps, along local axis `direction`.
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
  public:
    CapsuleCollider() : Collider(ColliderKind::Capsule) {}
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = x, 1 = y, 2 = z

    static void Register();

  protected:
    uint64_t ShapeKey() const override;
};

}  // namespace eng

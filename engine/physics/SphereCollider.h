// A sphere shape; the object's largest scale axis scales the radius.
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(ColliderKind::Sphere) {}
    Vec3 center{0.0f};
    float radius = 0.5f;

    static void Register();

  protected:
    uint64_t ShapeKey() const override;
};

}  // namespace eng

// Base of every collision shape on an object. A collider belongs to the nearest Rigidbody on its
// object or a parent; without one it is static. Triggers report overlaps instead of colliding.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
struct ColliderRecord;

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Terrain };

class Collider : public Component {
  public:
    explicit Collider(ColliderKind kind);
    ~Collider() override;

    /// Reports enter, stay and exit through OnTrigger* instead of colliding.
    bool isTrigger = false;
    /// Coulomb friction coefficient against other colliders (a pair uses the product). The
    /// colliders of one body share the values of its first solid collider.
    float friction = 0.6f;
    /// 0 keeps nothing of the approach speed, 1 bounces fully (a pair uses the product).
    float bounciness = 0.0f;

    ColliderKind kind() const { return kind_; }
    /// The body this collider moves with, or null when static (or not yet simulated).
    Rigidbody* attachedRigidbody() const;
    /// World axis-aligned box around the shape as last simulated.
    void GetWorldBounds(Vec3& min, Vec3& max) const;
    /// Rebuilds the shape at the next step: call after changing mesh or terrain data in place.
    void Refresh() { ++shapeVersion_; }
    uint64_t shapeVersion() const { return shapeVersion_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    /// A cheap summary of the shape parameters; a change rebuilds the shape.
    virtual uint64_t ShapeKey() const = 0;

  private:
    friend class PhysicsWorld;
    ColliderKind kind_;
    ColliderRecord* record_ = nullptr;  // owned by the world
    uint64_t shapeVersion_ = 0;
};

/// Mixes floats into a shape key.
uint64_t HashShapeValues(std::initializer_list<float> values,
                         uint64_t seed = 1469598103934665603ull);

}  // namespace eng

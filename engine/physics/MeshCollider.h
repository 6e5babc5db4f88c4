// A triangle-mesh shape from its own vertices and indices or from a shared CollisionMesh asset.
// On a moving body the mesh is used as its convex hull (a concave mesh can only be static).
#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace eng {

class MeshCollider : public Collider {
  public:
    MeshCollider() : Collider(ColliderKind::Mesh) {}
    /// Used when set; otherwise `vertices` and `indices` below.
    std::shared_ptr<CollisionMesh> sharedMesh;
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    /// Use the convex hull of the vertices (always so on a dynamic body).
    bool convex = false;

    /// Replaces the own triangle data and rebuilds at the next step.
    void SetTriangles(std::vector<Vec3> verts, std::vector<uint32_t> tris);

    static void Register();

  protected:
    uint64_t ShapeKey() const override;
};

}  // namespace eng

// Draws the mesh of the object's MeshFilter with one material per sub-mesh; renderers that share
// a mesh and a material are drawn together in one instanced call.
#pragma once
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
  public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    /// The mesh to draw (from the MeshFilter of the same object), or null.
    Mesh* drawnMesh() const;
    Bounds worldBounds() const override;

    static void Register();

  private:
    mutable Bounds cachedBounds_;
    mutable uint64_t cachedTransform_ = 0, cachedMesh_ = 0;
    mutable const Mesh* cachedMeshPtr_ = nullptr;
};

}  // namespace eng

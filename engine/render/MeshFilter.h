// Holds the mesh that the object's MeshRenderer draws (the "mesh slot").
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshFilter : public Component {
  public:
    /// The mesh drawn; several filters may share one.
    std::shared_ptr<Mesh> sharedMesh;
    /// A copy owned by this filter, made on first use, so edits touch only this object.
    Mesh* mesh();
    void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }

    static void Register();

  private:
    std::shared_ptr<Mesh> owned_;
};

}  // namespace eng

// World bounds of mesh renderers, cached per transform and mesh revision.
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflect.h"

namespace eng {

Mesh* MeshRenderer::drawnMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* m = drawnMesh();
    if (!m) return {};
    const Transform& t = transform();
    if (m != cachedMeshPtr_ || m->revision() != cachedMesh_ || t.version() != cachedTransform_) {
        Bounds local = m->bounds();
        if (!local.valid()) {
            // Meshes edited without RecalculateBounds: measure them once here.
            for (const Vec3& v : m->vertices) local.Encapsulate(v);
        }
        cachedBounds_ = local.Transformed(t.localToWorldMatrix());
        cachedMeshPtr_ = m;
        cachedMesh_ = m->revision();
        cachedTransform_ = t.version();
    }
    return cachedBounds_;
}

void MeshRenderer::Register() {
    Reflect<MeshRenderer>("MeshRenderer").Base<Renderer>();
}

}  // namespace eng

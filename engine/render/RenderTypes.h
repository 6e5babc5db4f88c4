// Registration of the render module's component types.
#pragma once

namespace eng {

/// Registers Renderer, MeshFilter, MeshRenderer, Camera, Light, LineRenderer, ParticleSystem,
/// Terrain, TextMesh and SceneRenderSettings (idempotent).
void RegisterRenderTypes();

}  // namespace eng

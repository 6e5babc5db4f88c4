// The render module's type tables.
#include "engine/render/RenderTypes.h"

#include <mutex>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextMesh.h"

namespace eng {

// Describes the render module's classes to the reflection system: Renderer's own fields are listed
// here, and the other types add themselves through their Register functions. The work runs inside
// one call_once, so repeated or simultaneous calls run the list a single time, and a caller that
// arrives during it waits for it to finish.
void RegisterRenderTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        Reflect<Renderer>("Renderer")
            .Field("materials", &Renderer::sharedMaterials)
            .Field("castShadows", &Renderer::castShadows)
            .Field("receiveShadows", &Renderer::receiveShadows);
        MeshFilter::Register();
        MeshRenderer::Register();
        Camera::Register();
        Light::Register();
        LineRenderer::Register();
        ParticleSystem::Register();
        Terrain::Register();
        TextMesh::Register();
        SceneRenderSettings::Register();
    });
}

}  // namespace eng

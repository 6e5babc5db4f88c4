// Model parts for the content builders.
#include "content/ModelKit.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace trayek::content {

// Places named objects in one scene and dresses them with meshes and paints from the engine's
// library. A visible part first goes through Empty for its parent and pose, then takes its scale,
// mesh and material. The kit holds references to the engine and its library, so the engine must
// outlive it.
ModelKit::ModelKit(eng::Engine& engine, eng::Scene* scene)
    : engine_(engine), scene_(scene), library_(engine.assets()) {}

void ModelKit::ReportMissing(const char* name) const {
    eng::Log::Error(std::string("content: the asset \"") + name +
                    "\" is not in the library; were the content assets registered?");
}

eng::GameObject* ModelKit::Empty(const std::string& name, eng::GameObject* parent,
                                 eng::Vec3 position, eng::Vec3 euler) {
    eng::GameObject* o = engine_.CreateObject(name, scene_);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalEulerAngles(euler);
    return o;
}

eng::GameObject* ModelKit::Solid(const std::string& name, eng::GameObject* parent, const char* mesh,
                                 const char* material, eng::Vec3 position, eng::Vec3 size,
                                 eng::Vec3 euler) {
    eng::GameObject* o = Empty(name, parent, position, euler);
    // The size is a plain local scale, so children hung under a solid would be stretched too;
    // group parts under an Empty instead.
    o->transform().SetLocalScale(size);
    o->AddComponent<eng::MeshFilter>()->SetMesh(Get<eng::Mesh>(mesh));
    o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(Get<eng::Material>(material));
    return o;
}

}  // namespace trayek::content

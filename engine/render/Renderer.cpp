// Material slots, instances and registration with the render system.
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// Keeps a renderer's material slots and its link to the render system. sharedMaterials is the list
// drawing reads, while instances_ remembers which of those entries are this renderer's own copies.
// material() and materials() copy a slot on first access and write the copy back into
// sharedMaterials, so MaterialFor then returns it.
std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
}

void Renderer::SyncInstances() const {
    if (instances_.size() != sharedMaterials.size()) instances_.resize(sharedMaterials.size());
}

Material* Renderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>());
    SyncInstances();
    if (!sharedMaterials[0]) sharedMaterials[0] = std::make_shared<Material>();
    // Equal pointers mean the slot already holds our copy. Swapping the shared material breaks the
    // match, so the next call copies the new one.
    if (instances_[0] != sharedMaterials[0]) {
        instances_[0] = Material::Instance(*sharedMaterials[0]);
        sharedMaterials[0] = instances_[0];
    }
    return instances_[0].get();
}

std::vector<Material*> Renderer::materials() {
    SyncInstances();
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (!sharedMaterials[i]) sharedMaterials[i] = std::make_shared<Material>();
        if (instances_[i] != sharedMaterials[i]) {
            instances_[i] = Material::Instance(*sharedMaterials[i]);
            sharedMaterials[i] = instances_[i];
        }
        out.push_back(instances_[i].get());
    }
    return out;
}

Material* Renderer::MaterialFor(int index) const {
    if (sharedMaterials.empty()) return nullptr;
    // With two slots, index 5 gives slot 1 and index -3 gives slot 0. The empty check keeps size()
    // - 1 from wrapping around.
    size_t i = std::min(static_cast<size_t>(std::max(index, 0)), sharedMaterials.size() - 1);
    return sharedMaterials[i].get();
}

void Renderer::OnEnable() {
    system_ = gameObject().engine().GetSystem<RenderSystem>();
    if (system_) system_->AddRenderer(this);
}

void Renderer::OnDisable() {
    if (system_) system_->RemoveRenderer(this);
    system_ = nullptr;
    visible_ = false;
}

}  // namespace eng

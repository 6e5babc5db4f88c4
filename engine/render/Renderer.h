// Base of everything the renderer draws: material slots (shared, or an instance owned by this
// renderer), shadow switches and the "seen by some camera in the last frame" flag.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace eng {

class RenderSystem;

enum class RendererKind { Mesh, Line, Particles, Terrain, Text };

class Renderer : public Component {
  public:
    explicit Renderer(RendererKind kind) : kind_(kind) {}
    RendererKind kind() const { return kind_; }

    /// One material per sub-mesh; a mesh with more sub-meshes reuses the last one.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::shared_ptr<Material> sharedMaterial() const;
    /// Puts `m` in slot 0 (a material swap); the slot's old instance, if any, is let go.
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    /// Slot 0 as an instance owned by this renderer, made from the shared material on first use.
    Material* material();
    /// Every slot as an owned instance.
    std::vector<Material*> materials();
    /// The material drawn for sub-mesh `index` (null when there is none).
    Material* MaterialFor(int index) const;

    bool castShadows = true;
    bool receiveShadows = true;

    /// True when some camera drew this renderer in the last rendered frame.
    bool isVisible() const { return visible_; }
    /// The renderer's box in world space (invalid when it draws nothing).
    virtual Bounds worldBounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // ---- render system bookkeeping ----
    void SetVisible(bool v) { visible_ = v; }

  protected:
    /// Keeps the instance slot list as long as the material slots.
    void SyncInstances() const;

  private:
    RendererKind kind_;
    bool visible_ = false;
    mutable std::vector<std::shared_ptr<Material>> instances_;
    RenderSystem* system_ = nullptr;
};

}  // namespace eng

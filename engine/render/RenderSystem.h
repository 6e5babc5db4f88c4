// The render system: each frame it takes the enabled cameras in order, culls and batches the
// renderers for each (instancing renderers that share a mesh and a material), gathers lights,
// fog, sky and the sun's shadow map, and hands the passes to its backend (GL, or the recording
// null backend when headless). The UI is drawn over the result through SubmitUi.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"

namespace eng {

class Camera;
class Light;
class Renderer;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // as counted by the backend, UI included
    int items = 0;      // draw items over all passes, shadows included
    int instances = 0;  // objects drawn (an instanced item counts all its instances)
    int visibleRenderers = 0;
    int shadowCasters = 0;
};

class RenderSystem : public System {
  public:
    RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    /// Particles follow the frame's final positions; cameras draw before the UI's canvases.
    FrameStages stages() const override { return {FrameStage::Effects, FrameStage::RenderCameras}; }
    void RunStage(FrameStage stage) override;
    /// Steps the particle systems by the frame's time.
    void SimulateParticles();
    /// Culls, batches and submits every camera's passes.
    void Render();

    /// Draws UI triangles over every camera's picture (call during Render, after this system's).
    void SubmitUi(const UiDrawList& list);
    /// Copies the finished frame to the window; the platform calls it right before swapping.
    void Present() { backend_->Present(); }

    RenderBackend& backend() { return *backend_; }
    template <class B>
    B* backendAs() {
        return dynamic_cast<B*>(backend_.get());
    }
    RenderSettingsState& settings() { return settings_; }
    QualityState& quality() { return quality_; }
    const RenderStats& stats() const { return stats_; }
    int64_t framesRendered() const { return frame_; }
    /// The window's drawable size (from the platform, through the input state).
    int screenWidth() const;
    int screenHeight() const;

    /// Window pixels of the last frame (RGBA, bottom row first); false when headless.
    bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& out);
    bool ReadTexture(const Texture& target, std::vector<uint8_t>& out);
    /// The whole window as a PNG; false (and one error line) when it cannot be read or written.
    bool Screenshot(const std::string& path);

    // ---- registration by the components ----
    void AddRenderer(Renderer* r);
    void RemoveRenderer(Renderer* r);
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void AddLight(Light* l);
    void RemoveLight(Light* l);
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }

    Engine& engine() { return engine_; }
    static RenderSystem* Of(Engine& engine) { return engine.GetSystem<RenderSystem>(); }
    /// The current engine's render system, or null.
    static RenderSystem* Current();

    /// The camera order of a frame: target-texture cameras first, then by depth.
    std::vector<Camera*> SortedCameras() const;

  private:
    struct BatchKey {
        const Mesh* mesh;
        int subMesh;
        const Material* material;
        bool operator==(const BatchKey& o) const {
            return mesh == o.mesh && subMesh == o.subMesh && material == o.material;
        }
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& k) const {
            return std::hash<const void*>()(k.mesh) ^ (std::hash<const void*>()(k.material) << 1) ^
                   static_cast<size_t>(k.subMesh);
        }
    };
    struct Batch {
        DrawItem item;
        std::vector<Mat4> matrices;
    };
    class Collector;

    LightingData GatherLighting(const Vec3& eye) const;
    Light* FindSun() const;
    bool BuildShadows(const Camera& camera, ShadowData& data);
    void BuildPass(Camera& camera, CameraPass& pass, const ShadowData& shadow);

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    RenderSettingsState settings_;
    QualityState quality_;
    RenderStats stats_;
    int64_t frame_ = 0;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::shared_ptr<Material> defaultMaterial_, lineMaterial_, particleMaterial_;
    // Scratch reused from pass to pass.
    std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex_;
    std::vector<Batch> batches_;
    CameraPass pass_;
    ShadowPass shadowPass_;
    std::vector<TerrainPatch> terrainPatches_;
};

}  // namespace eng

// The drawing backend behind the render system. The system culls, batches and sorts; a backend
// only draws what one frame's passes list, so the GL and the null (recording) backends see the
// very same frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace eng {

class Renderer;

enum class DrawKind { Mesh, Terrain, Line, Particles, Text };

struct PointLightData {
    Vec3 position{0};
    Color color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    Vec3 direction{0, 0, 1};  // spot lights: the way the cone points
    float spotCos = -2.0f;    // cosine of half the cone; below -1 the light shines all round
};

struct LightingData {
    Color ambient{0.4f};
    bool hasSun = false;
    Vec3 sunDirection{0, -1, 0};  // the way the light travels
    Color sunColor{1.0f};
    float sunIntensity = 1.0f;
    std::vector<PointLightData> points;  // at most kMaxPointLights
    static constexpr int kMaxPointLights = 8;
};

struct FogData {
    bool enabled = false;
    FogMode mode = FogMode::ExponentialSquared;
    Color color{0.7f};
    float density = 0.0f, start = 0.0f, end = 1.0f;
};

struct ShadowData {
    bool enabled = false;
    Mat4 lightViewProjection{1.0f};
    float strength = 1.0f;
    /// Taps of the filter that softens the edges: 1 (the map's own 2 x 2), 4 or 9.
    int filterTaps = 1;
    /// Shadows fade out between these distances from the camera (along its view).
    float fadeStart = 0.0f, fadeEnd = 0.0f;
    /// World metres: receivers look up the map this far out along their normal, and this far
    /// towards the sun, so that a surface does not shadow itself.
    float normalOffset = 0.05f, depthBias = 0.05f;
    /// The map's depth range in metres (turns the depth bias into map units).
    float depthRange = 1.0f;
};

/// One draw call: a sub-mesh with a material, for one or more instances.
struct DrawItem {
    DrawKind kind = DrawKind::Mesh;
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    uint32_t firstInstance = 0;  // into the pass's instance matrices
    uint32_t instanceCount = 1;
    const Renderer* renderer = nullptr;  // the first renderer of the batch
    bool receiveShadows = true;
    float distance = 0.0f;  // from the camera, for back-to-front order
};

struct CameraPass {
    const Camera* camera = nullptr;
    std::string name;
    int64_t objectId = 0;
    float depth = 0.0f;
    Mat4 view{1.0f}, projection{1.0f};
    Vec3 position{0};
    PixelRect viewport;         // pixels of the target (the window for screen cameras)
    Texture* target = nullptr;  // null: the screen
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color clearColor{0.0f};
    const Material* sky = nullptr;  // drawn when clearing with the sky
    bool invertCulling = false;
    LightingData lighting;
    FogData fog;
    ShadowData shadow;
    /// Opaque items (sorted by state), then transparent ones (back to front) from `opaqueCount`.
    std::vector<DrawItem> items;
    size_t opaqueCount = 0;
    std::vector<Mat4> instances;
};

struct ShadowPass {
    Mat4 lightViewProjection{1.0f};
    int resolution = 1024;
    std::vector<DrawItem> casters;
    std::vector<Mat4> instances;
};

struct FrameSetup {
    int64_t frame = 0;
    int width = 0, height = 0;  // the window's drawable size
    float renderScale = 1.0f;
    int antiAliasing = 0;
    TextureFilter maxFilter = TextureFilter::Trilinear;
    int anisotropy = 1;
    /// The taps of this frame's sun shadows (ShadowData::filterTaps), 0 when it has none.
    int shadowFilterTaps = 0;
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    /// A short name for logs and tests ("gl", "null").
    virtual const char* name() const = 0;
    /// Starts a frame for a window of the given size and quality.
    virtual void BeginFrame(const FrameSetup& setup) = 0;
    /// Draws the shadow casters into the sun's shadow map, before the cameras that sample it.
    virtual void RenderShadows(const ShadowPass& pass) = 0;
    /// Draws one camera into its target.
    virtual void RenderCamera(const CameraPass& pass) = 0;
    /// Puts the screen cameras' picture in the window (resolving multisamples and scale).
    virtual void EndScene() = 0;
    /// Draws UI triangles over the window, in pixels with the origin at the bottom-left.
    virtual void DrawUi(const UiDrawList& list) = 0;
    /// Copies the finished frame (cameras and UI) to the window, just before the platform swaps.
    virtual void Present() = 0;
    /// Reads the last finished frame's pixels as RGBA rows, bottom row first (valid until the next
    /// BeginFrame); false when there is no picture.
    virtual bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) = 0;
    /// Reads a render target's pixels the same way; false when it was never drawn.
    virtual bool ReadTexture(const Texture& target, std::vector<uint8_t>& out) = 0;
    /// Draw calls issued since BeginFrame.
    virtual int drawCalls() const = 0;
    /// Triangles drawn since BeginFrame, every instance counted.
    virtual int64_t triangles() const = 0;
};

}  // namespace eng

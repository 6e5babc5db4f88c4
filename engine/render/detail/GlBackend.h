// Inside of the GL backend: GPU objects behind meshes and textures, programs with their uniform
// locations, and the backend class. Only the GL backend's sources include this header.
#pragma once
#if defined(__EMSCRIPTEN__)
// The browser's WebGL 2 is OpenGL ES 3.0; there is no loader to go through.
#include <GLES3/gl3.h>
// The extensions' names need the core types first.
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GlRenderBackend.h"
#include "engine/render/detail/GlShaderSources.h"

namespace eng::gl {

/// Lives as long as the backend; GPU objects freed later (meshes outliving the window) skip GL.
struct Device {};

struct GpuMesh {
    std::weak_ptr<Device> device;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t revision = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first index, count per sub-mesh
    size_t vboBytes = 0, iboBytes = 0;
    ~GpuMesh();
};

struct GpuTexture {
    std::weak_ptr<Device> device;
    GLuint texture = 0;
    GLuint fbo = 0, depth = 0;  // render targets
    int width = 0, height = 0;
    uint64_t revision = 0;
    int appliedFilter = -1, appliedAnisotropy = -1;
    bool hasMips = false;
    bool drawn = false;
    ~GpuTexture();
};

/// Every uniform any program uses; locations a program lacks stay -1 (setting them is a no-op).
struct Uniforms {
    GLint viewProjection = -1, view = -1, color = -1, mainTex = -1, mainTexST = -1,
          emissionColor = -1, emissionMap = -1, emissionST = -1, glossiness = -1,
          cameraPosition = -1, ambient = -1, hasSun = -1, sunDirection = -1, sunColor = -1,
          pointCount = -1, pointPosition = -1, pointColor = -1, pointSpot = -1, fogMode = -1,
          fogColor = -1, fogParams = -1, shadowOn = -1, shadowStrength = -1, shadowFade = -1,
          shadowBias = -1, shadowKernel = -1, shadowMatrix = -1, shadowMap = -1, splat = -1,
          layerST = -1, layerTint = -1, inverseViewProjection = -1, skyTint = -1, horizonColor = -1,
          groundColor = -1, cloudColor = -1, exposure = -1, sunSize = -1, screen = -1, texture = -1,
          alphaFromRed = -1;
    std::array<GLint, 4> layer{-1, -1, -1, -1};
};

struct ProgramObject {
    GLuint id = 0;
    Uniforms u;
};

class GlRenderBackend : public RenderBackend {
  public:
    explicit GlRenderBackend(GlBackendOptions options);
    ~GlRenderBackend() override;
    /// Compiles the programs; false (with error lines) when one fails.
    bool Init();

    const char* name() const override { return "gl"; }
    void BeginFrame(const FrameSetup& setup) override;
    void RenderShadows(const ShadowPass& pass) override;
    void RenderCamera(const CameraPass& pass) override;
    void EndScene() override;
    void DrawUi(const UiDrawList& list) override;
    void Present() override;
    bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) override;
    bool ReadTexture(const Texture& target, std::vector<uint8_t>& out) override;
    int drawCalls() const override { return drawCalls_; }
    int64_t triangles() const override { return triangles_; }

  private:
    enum Unit { kMain = 0, kEmission = 1, kShadow = 2, kSplat = 3, kLayer0 = 4 };
    GpuMesh& Upload(const Mesh& mesh);
    /// `ui`: drawn by the UI pass, whose fixed sampler ignores the texture's filter settings.
    GLuint Bind(const Texture* texture, int unit, GLuint fallback, bool ui = false);
    GLuint UiSampler(const Texture* texture) const;
    GpuTexture& RenderTargetOf(const Texture& texture);
    void EnsureFramebuffers();
    void DrawItems(const CameraPass& pass, size_t begin, size_t end, bool transparent);
    void DrawSky(const CameraPass& pass);
    void SetPassUniforms(const ProgramObject& p, const CameraPass& pass);
    void SetMaterialUniforms(const ProgramObject& p, const Material& m, const DrawItem& item,
                             const CameraPass& pass);
    void BindInstances(const std::vector<Mat4>& instances);
    void PointInstanceAttributes(uint32_t firstInstance);
    /// `pointLights`: the pass has point lights, so lit materials take the programs with the loop.
    ProgramObject& ProgramFor(const Material& m, bool pointLights);
    /// Builds the lit programs with the point-light loop that are still missing.
    void BuildPointLightPrograms();
    /// Builds the programs that receive shadows again when the frame gains or loses shadows.
    bool UseShadows(bool shadows);
    /// Reports GL errors raised since the last check (a few times, then it stays quiet).
    void CheckErrors(const char* where);

    GlBackendOptions options_;
    std::shared_ptr<Device> device_ = std::make_shared<Device>();
    std::array<ProgramObject, static_cast<size_t>(Program::Count)> programs_{};
    // The programs that take point lights again, with the loop: built in the frames after the
    // first, or by the first pass that has point lights; 0 until then.
    std::array<ProgramObject, static_cast<size_t>(Program::Count)> withPointLights_{};
    int framesBegun_ = 0;
    bool shadowCode_ = false;  // whether the shadow-receiving programs carry the shadow code
    FrameSetup setup_;
    int drawCalls_ = 0;
    int64_t triangles_ = 0;
    bool anisotropic_ = false;
    float maxAnisotropy_ = 1.0f;
    int maxSamples_ = 0;
    GLuint white_ = 0, black_ = 0;
    GLuint instanceVbo_ = 0;
    size_t instanceBytes_ = 0;
    GLuint emptyVao_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    // The UI's samplers (repeating or clamped; nearest, linear, or linear between mip levels):
    // screen-aligned quads gain nothing from anisotropy, and a few fixed states keep the driver's
    // shader variants few.
    std::array<GLuint, 6> uiSamplers_{};
    // The finished frame, window sized; cameras draw here directly unless scaled or multisampled.
    GLuint frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
    // The 3D picture when scaled or multisampled, and its single-sample resolve when both.
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    int frameW_ = 0, frameH_ = 0, sceneW_ = 0, sceneH_ = 0, sceneSamples_ = -1;
    bool useScene_ = false;
    bool sceneDrawn_ = false;
    bool frameReady_ = false;
    // The sun's shadow map.
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    bool shadowValid_ = false;
    int glErrorsReported_ = 0;
    std::vector<float> scratch_;
    std::vector<uint8_t> rowScratch_;
};

}  // namespace eng::gl

// The headless backend: draws nothing and records what it would draw, per camera, so tests can
// assert on it.
#pragma once
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace eng {

struct DrawRecord {
    DrawKind kind = DrawKind::Mesh;
    std::string object;  // the first renderer's object
    int64_t objectId = 0;
    std::string mesh;
    std::string material;
    std::string shader;
    int subMesh = 0;
    int instances = 1;
    int triangles = 0;  // per instance
    bool transparent = false;
};

struct CameraRecord {
    std::string camera;
    int64_t objectId = 0;
    float depth = 0;
    PixelRect viewport;
    std::string target;  // empty: the screen
    bool invertCulling = false;
    Mat4 view{1.0f}, projection{1.0f};
    CameraClearFlags clear = CameraClearFlags::Skybox;
    std::string sky;
    bool shadows = false;
    int pointLights = 0;
    std::vector<PointLightData> lights;  // the point and spot lights the pass was given
    bool hasSun = false;
    bool fog = false;
    std::vector<DrawRecord> draws;

    /// Draws of this object, by name.
    std::vector<const DrawRecord*> DrawsOf(const std::string& objectName) const;
    int InstancesOf(const std::string& objectName) const;
};

struct UiRecord {
    int commands = 0;
    int triangles = 0;
    int texturedCommands = 0;
};

struct FrameRecord {
    int64_t frame = 0;
    int width = 0, height = 0;
    std::vector<CameraRecord> cameras;
    int shadowCasters = 0;
    bool shadowPass = false;
    std::vector<UiRecord> ui;
    int drawCalls = 0;
    int64_t triangles = 0;  // what the draw calls would draw, every instance counted

    const CameraRecord* Camera(const std::string& name) const;
};

class NullRenderBackend : public RenderBackend {
  public:
    const char* name() const override { return "null"; }
    void BeginFrame(const FrameSetup& setup) override;
    void RenderShadows(const ShadowPass& pass) override;
    void RenderCamera(const CameraPass& pass) override;
    void EndScene() override {}
    void DrawUi(const UiDrawList& list) override;
    void Present() override { ++presented_; }
    int framesPresented() const { return presented_; }
    bool ReadPixels(int, int, int, int, std::vector<uint8_t>&) override { return false; }
    bool ReadTexture(const Texture&, std::vector<uint8_t>&) override { return false; }
    int drawCalls() const override { return current_.drawCalls; }
    int64_t triangles() const override { return current_.triangles; }

    /// The last frame that was finished, and the one being recorded.
    const FrameRecord& lastFrame() const { return current_; }
    int framesRecorded() const { return frames_; }

  private:
    FrameRecord current_;
    int frames_ = 0;
    int presented_ = 0;
};

}  // namespace eng

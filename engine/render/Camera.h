// A camera: projection, depth order, viewport rect, clear mode, culling mask, an optional target
// texture (minimap, mirrors), replaceable matrices, inverted culling and per-camera hooks.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/render/Texture.h"

namespace eng {

class RenderSystem;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height
    /// Cameras draw in ascending depth; cameras with a target texture draw before the screen's.
    float depth = 0.0f;
    /// Normalised viewport: x, y, width, height in 0..1 of the target.
    Vec4 rect{0, 0, 1, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    int cullingMask = -1;
    /// Draw into this texture instead of the screen (a Texture::RenderTarget).
    std::shared_ptr<Texture> targetTexture;
    /// Draw with front and back faces swapped (a mirrored projection turns every winding around).
    bool invertCulling = false;
    /// Receives the sun's shadows.
    bool allowShadows = true;

    /// Called before the camera decides what is visible, just before it draws and just after.
    std::function<void(Camera&)> onPreCull, onPreRender, onPostRender;

    // ---- matrices (view space looks down -z, as OpenGL) ----
    Mat4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Mat4& m) { viewOverride_ = m; }
    void ResetWorldToCameraMatrix() { viewOverride_.reset(); }
    Mat4 projectionMatrix() const;
    void SetProjectionMatrix(const Mat4& m) { projectionOverride_ = m; }
    void ResetProjectionMatrix() { projectionOverride_.reset(); }
    /// The automatic projection for the current aspect, ignoring any override.
    Mat4 NonOverriddenProjection() const;

    // ---- the picture ----
    /// Width over height of the pixel rect.
    float aspect() const;
    PixelRect pixelRect() const;
    int pixelWidth() const { return pixelRect().width; }
    int pixelHeight() const { return pixelRect().height; }
    /// Pixels (origin bottom-left of the target), z = distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// z of the input is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;

    /// The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;
    static void Register();

  private:
    int TargetWidth() const;
    int TargetHeight() const;
    std::optional<Mat4> viewOverride_, projectionOverride_;
    RenderSystem* system_ = nullptr;
};

}  // namespace eng

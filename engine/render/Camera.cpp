// Camera matrices and screen conversions. The world is left-handed (z forward); view space
// follows OpenGL (looking down -z), so the view matrix flips z.
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// Derives a camera's view and projection matrices from its settings and converts points between
// world, viewport and screen. The target's size comes from the target texture, else the render
// system, else the input; pixelRect scales the normalised rect by it, and the aspect and automatic
// projection follow from that. World-to-viewport and viewport-to-ray conversions go through both
// matrices, so overrides count there too. Enabling a camera adds it to the render system's list,
// which main and allCameras read.
int Camera::TargetWidth() const {
    if (targetTexture) return targetTexture->width();
    if (auto* s = RenderSystem::Of(gameObject().engine())) return s->screenWidth();
    return gameObject().engine().input().screenWidth();
}

int Camera::TargetHeight() const {
    if (targetTexture) return targetTexture->height();
    if (auto* s = RenderSystem::Of(gameObject().engine())) return s->screenHeight();
    return gameObject().engine().input().screenHeight();
}

// The corner is clamped to the target and the size cut to what is left beyond it. A rect of (0.5,
// 0, 1, 1) on a 1280 by 720 target gives x 640, width 640 and height 720. Sizes are at least 1
// pixel, so the divisions in aspect and ScreenPointToRay never meet zero.
PixelRect Camera::pixelRect() const {
    float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    Vec4 r = glm::clamp(rect, Vec4(0), Vec4(1));
    PixelRect p;
    p.x = static_cast<int>(std::lround(r.x * w));
    p.y = static_cast<int>(std::lround(r.y * h));
    p.width = std::max(1, static_cast<int>(std::lround(std::min(r.z, 1.0f - r.x) * w)));
    p.height = std::max(1, static_cast<int>(std::lround(std::min(r.w, 1.0f - r.y) * h)));
    return p;
}

float Camera::aspect() const {
    PixelRect p = pixelRect();
    return static_cast<float>(p.width) / static_cast<float>(std::max(1, p.height));
}

Mat4 Camera::worldToCameraMatrix() const {
    if (viewOverride_) return *viewOverride_;
    const Transform& t = transform();
    // Scale is fixed at 1 so that a scaled object does not stretch the view. The flip then turns a
    // point 10 units ahead into view z -10.
    Mat4 world = math::TRS(t.position(), t.rotation(), Vec3(1));
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::NonOverriddenProjection() const {
    // Keeps the near plane above zero and the far plane beyond it, since equal planes would divide
    // by zero in the matrix. With both fields 0, n is 0.0001 and f 0.0011.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // The size is half the height: 5 at an aspect of 2 shows 10 units by 20.
        float hh = orthographicSize, hw = hh * aspect();
        return glm::ortho(-hw, hw, -hh, hh, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1e-2f, 179.0f)), aspect(), n, f);
}

Mat4 Camera::projectionMatrix() const {
    return projectionOverride_ ? *projectionOverride_ : NonOverriddenProjection();
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * view;
    // In a perspective view w is zero for points in the camera's own plane, which have no
    // projection; the centre stands in for x and y. A negative z in the result means the point is
    // behind the camera, and callers have to check it, because x and y still look like ordinary
    // coordinates.
    if (std::abs(clip.w) < 1e-12f) return Vec3(0.5f, 0.5f, -view.z);
    Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    PixelRect p = pixelRect();
    return Vec3(p.x + v.x * p.width, p.y + v.y * p.height, v.z);
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    Mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    Vec2 ndc = viewport * 2.0f - 1.0f;
    // Unprojects the same spot on the near plane (depth -1) and the far plane (depth 1). Dividing
    // by w undoes the perspective, and the line between them is the ray, which starts on the near
    // plane, not at the eye.
    Vec4 a = inv * Vec4(ndc, -1.0f, 1.0f), b = inv * Vec4(ndc, 1.0f, 1.0f);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    Ray r;
    r.origin = pa;
    r.direction = glm::normalize(pb - pa);
    return r;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    PixelRect p = pixelRect();
    // Undoes WorldToScreenPoint: in a rect starting at pixel 640 and 640 wide, pixel 960 becomes
    // viewport x 0.5.
    return ViewportPointToRay(Vec2((screen.x - p.x) / p.width, (screen.y - p.y) / p.height));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Ray r = ScreenPointToRay(Vec2(screen));
    // The ray leaves the near plane; z is measured along the view axis from the camera.
    Vec3 fwd = transform().forward();
    Vec3 eye = transform().position();
    float along = glm::dot(r.direction, fwd);
    // A ray square to the view axis never reaches another depth, and dividing by its tiny slope
    // would throw the point far away.
    if (std::abs(along) < 1e-6f) return r.origin;
    // With a near plane of 0.3 and z 10, the central ray has 9.7 still to go. Off-centre rays have
    // along below 1 and so travel further, which puts every result at the same depth rather than
    // the same distance.
    float t = (screen.z - glm::dot(r.origin - eye, fwd)) / along;
    return r.origin + r.direction * t;
}

Camera* Camera::main() {
    RenderSystem* s = RenderSystem::Current();
    if (!s) return nullptr;
    for (Camera* c : s->cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

// The vector is a copy, but its pointers do not own the cameras.
std::vector<Camera*> Camera::allCameras() {
    RenderSystem* s = RenderSystem::Current();
    return s ? s->cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() {
    // Remembered so that OnDisable removes the camera from the very system it was added to.
    system_ = RenderSystem::Of(gameObject().engine());
    if (system_) system_->AddCamera(this);
}

void Camera::OnDisable() {
    if (system_) system_->RemoveCamera(this);
    system_ = nullptr;
}

// The names follow the order of the enumerators, so a new CameraClearFlags value needs its name at
// the same position. The specialisation has to stand before any use that would instantiate the
// general template.
template <>
inline const std::vector<std::string>& EnumNames<CameraClearFlags>() {
    static const std::vector<std::string> names{"Skybox", "SolidColor", "Depth", "Nothing"};
    return names;
}

void Camera::Register() {
    Reflect<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("invertCulling", &Camera::invertCulling)
        .Field("allowShadows", &Camera::allowShadows);
}

}  // namespace eng

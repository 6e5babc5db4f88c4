// The mirrored camera: a flipped projection and inverted culling around each of its draws.
#include "game/camera/CamInvert.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

namespace trayek {

void CamInvert::Register() {
    eng::Reflect<CamInvert>("CamInvert");
}

void CamInvert::Start() {
    eng::Camera* cam = GetComponent<eng::Camera>();
    camera_ = eng::Ref<eng::Camera>(cam);
    if (!cam) return;
    previousPreCull_ = cam->onPreCull;
    previousPostRender_ = cam->onPostRender;
    cam->onPreCull = [this](eng::Camera& c) {
        if (previousPreCull_) previousPreCull_(c);
        OnPreCull(c);
    };
    cam->onPostRender = [this](eng::Camera& c) {
        if (previousPostRender_) previousPostRender_(c);
        OnPostRender(c);
    };
    hooked_ = true;
}

void CamInvert::OnPreCull(eng::Camera& cam) {
    if (!isActiveAndEnabled()) return;
    cam.ResetWorldToCameraMatrix();
    cam.ResetProjectionMatrix();
    cam.SetProjectionMatrix(cam.projectionMatrix() *
                            glm::scale(eng::Mat4(1.0f), eng::Vec3(-1.0f, 1.0f, 1.0f)));
    // The mirror turns every triangle's winding around. The render system takes the culling flag
    // when it builds the camera's pass, right after this hook, so it is switched here and back
    // once the camera has drawn.
    cam.invertCulling = true;
}

void CamInvert::OnPostRender(eng::Camera& cam) {
    if (!isActiveAndEnabled()) return;
    cam.invertCulling = false;
}

void CamInvert::OnDisable() {
    // Switched off, the camera draws the plain picture again rather than a mirrored one culled
    // the wrong way round.
    if (eng::Camera* cam = camera_.get()) {
        cam->ResetProjectionMatrix();
        cam->invertCulling = false;
    }
}

void CamInvert::Unhook() {
    if (!hooked_) return;
    hooked_ = false;
    if (eng::Camera* cam = camera_.get()) {
        cam->onPreCull = previousPreCull_;
        cam->onPostRender = previousPostRender_;
    }
}

void CamInvert::OnDestroy() {
    Unhook();
}

}  // namespace trayek

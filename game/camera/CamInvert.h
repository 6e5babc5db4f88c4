// Mirrors its camera's picture left to right (rear-view mirrors): the projection is flipped for
// every frame the camera draws, and the culling is turned around while it draws.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
}

namespace trayek {

class CamInvert : public eng::Component {
  public:
    /// The camera on this object, taken at start (null when there is none).
    eng::Camera* camera() const { return camera_.get(); }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Register();

  private:
    void OnPreCull(eng::Camera& cam);
    void OnPostRender(eng::Camera& cam);
    void Unhook();

    eng::Ref<eng::Camera> camera_;
    // Hooks another component had put on the camera before: still called, and put back.
    std::function<void(eng::Camera&)> previousPreCull_, previousPostRender_;
    bool hooked_ = false;
};

}  // namespace trayek

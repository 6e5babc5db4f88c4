// The engine sound's clip follows the camera: the interior clip in the driver view, the exterior
// clip in the follow, orbit and cinematic views, swapped once per change of view.
#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace trayek {

class CameraController;

class EngineSound : public eng::Component {
  public:
    eng::GameObject* carCamera = nullptr;  // the object named "MainCamera", found at start
    CameraController* cameraController = nullptr;
    /// Which clip was assigned last: 1 follow, 2 orbit, 3 driver, 4 cinematic, 0 none yet.
    int currentCamera = 0;
    std::shared_ptr<eng::AudioClip> audioClipInt;  // heard from the driver's seat
    std::shared_ptr<eng::AudioClip> audioClipExt;  // heard from outside

    static constexpr const char* kCameraName = "MainCamera";

    void Start() override;
    void LateUpdate() override;

    static void Register();

  private:
    void Assign(const std::shared_ptr<eng::AudioClip>& clip, int camera);

    eng::AudioSource* source_ = nullptr;
};

}  // namespace trayek

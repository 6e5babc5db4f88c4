// Only the clip is swapped here; the vehicle sound component restarts the engine source whenever
// it has stopped, so the new clip is heard from the next frame on.
#include "game/input/EngineSound.h"

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/camera/CameraController.h"

namespace trayek {

void EngineSound::Start() {
    carCamera = eng::GameObject::Find(kCameraName);
    cameraController = carCamera ? carCamera->GetComponent<CameraController>() : nullptr;
    source_ = GetComponent<eng::AudioSource>();
    if (!source_)
        eng::Log::Error(
            fmt::format("EngineSound on \"{}\": no AudioSource on its object; the engine clip does "
                        "not follow the camera",
                        name()));
}

void EngineSound::Assign(const std::shared_ptr<eng::AudioClip>& clip, int camera) {
    if (source_) source_->clip = clip;
    currentCamera = camera;
}

void EngineSound::LateUpdate() {
    // Without the camera rig's controller there is no view to follow: no clip is ever assigned.
    if (!cameraController || !source_) return;
    const auto mode = [this] { return static_cast<int>(cameraController->mode); };
    if (mode() == CameraController::Follow && currentCamera != 1) Assign(audioClipExt, 1);
    if (mode() == CameraController::Orbit && currentCamera != 2) Assign(audioClipExt, 2);
    if (mode() == CameraController::Driver && currentCamera != 3) Assign(audioClipInt, 3);
    if (mode() == CameraController::Cinematic && currentCamera != 4) Assign(audioClipExt, 4);
}

void EngineSound::Register() {
    eng::Reflect<EngineSound>("EngineSound")
        .Field("audioClipInt", &EngineSound::audioClipInt)
        .Field("audioClipExt", &EngineSound::audioClipExt);
}

}  // namespace trayek

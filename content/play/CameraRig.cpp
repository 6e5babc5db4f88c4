// The rig starts behind the trip's spawn point so that the first picture already shows the bus;
// from the first frame on the controller places it.
#include "content/play/CameraRig.h"

#include "content/ModelKit.h"
#include "content/play/RoadGraph.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraRotate.h"
#include "game/trip/GameManager.h"

namespace trayek::content {

namespace {
const eng::Vec3 kBehindSpawn{0.0f, 5.0f, -12.0f};
constexpr float kFarPlane = 1500.0f;  // the whole road of the driving scene
}  // namespace

CameraRig BuildCameraRig(ModelKit& kit, GameManager& trip) {
    eng::Vec3 at = kBehindSpawn;
    float yaw = 0.0f;
    if (trip.Spawnpoint) {
        const eng::Transform& spawn = trip.Spawnpoint->transform();
        at = spawn.position() + spawn.rotation() * kBehindSpawn;
        yaw = spawn.eulerAngles().y;
    }
    eng::GameObject* rig = kit.Empty("MainCamera", nullptr, at, {15.0f, yaw, 0.0f});
    auto* controller = rig->AddComponent<CameraController>();
    controller->cinematic.gameManager = &trip;

    eng::GameObject* lens = kit.Empty("Kamera", rig);
    lens->SetTag("MainCamera");
    auto* camera = lens->AddComponent<eng::Camera>();
    camera->fieldOfView = 40.0f;
    camera->nearClipPlane = 0.1f;  // the driver's view sits close to the windscreen
    camera->farClipPlane = kFarPlane;
    camera->cullingMask = ~(1 << kRouteLayer);  // the route line belongs to the map
    lens->AddComponent<CameraRotate>();
    lens->AddComponent<eng::AudioListener>();

    trip.cameraControl = controller;
    return {rig, lens, controller};
}

}  // namespace trayek::content

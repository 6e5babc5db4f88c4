// The driving camera rig: the object "MainCamera" with the camera controller and its four modes,
// and below it the camera itself, which the glance buttons turn aside.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek {
class CameraController;
class GameManager;
}  // namespace trayek

namespace trayek::content {

class ModelKit;

struct CameraRig {
    eng::GameObject* rig = nullptr;   // "MainCamera", carrying CameraController
    eng::GameObject* lens = nullptr;  // the camera, tagged "MainCamera", carrying CameraRotate
    CameraController* controller = nullptr;
};

/// Builds the rig where the bus will start (behind the trip's spawn point) and hands the trip
/// controller to the cinematic mode and the controller to the trip controller.
CameraRig BuildCameraRig(ModelKit& kit, GameManager& trip);

}  // namespace trayek::content

// The rig comes first: the HUD's camera buttons and glance buttons bind to its objects.
#include "content/play/PlayView.h"

#include "content/ModelKit.h"
#include "content/hud/Hud.h"
#include "content/play/CameraRig.h"
#include "content/play/Sky.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"

namespace trayek::content {

namespace {

// Another camera drawing to the screen would paint over the driving camera's picture (or under
// it, at twice the cost); the driving camera is the scene's one screen camera.
void SwitchOffOtherCameras(ModelKit& kit, const eng::GameObject* lens) {
    for (const auto& o : kit.engine().objects()) {
        if (o->destroyed() || o.get() == lens || o->scene() != kit.scene()) continue;
        for (eng::Camera* camera : o->GetComponents<eng::Camera>()) {
            if (camera->targetTexture || !camera->enabled()) continue;
            eng::Log::Warning(
                "content: the camera \"" + o->name() +
                "\" of the driving scene is switched off; the driving camera shows the scene");
            camera->SetEnabled(false);
        }
    }
}

}  // namespace

bool BuildPlayView(ModelKit& kit, GameManager& trip) {
    CameraRig rig = BuildCameraRig(kit, trip);
    SwitchOffOtherCameras(kit, rig.lens);
    BuildSky(kit);
    hud::HudBuilt hud = hud::BuildHud(kit, trip, {rig.rig, rig.lens});
    rig.controller->CameraLooks = hud.cameraLooks;
    return hud.ok;
}

}  // namespace trayek::content

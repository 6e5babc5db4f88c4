// The start scene: the loading manager boots the run here.
#include "content/frontend/MenuScene.h"

#include "content/ModelKit.h"
#include "content/frontend/LoadingScreen.h"
#include "content/hud/HudKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"

namespace trayek::content {

void BuildMenuScene(ModelKit& kit) {
    BuildLoadingScreen(kit);
    eng::GameObject* camera = kit.Empty("KameraMenu", nullptr, {0, 3, -10}, {10, 0, 0});
    camera->AddComponent<eng::Camera>();
    hud::HudKit ui(kit);
    eng::GameObject* canvas = ui.Canvas("CanvasMenu", 0);
    ui.Image(ui.Stretch("Latar", canvas), nullptr, {0.05f, 0.08f, 0.12f, 1.0f})->raycastTarget =
        false;
    ui.Label("Judul", canvas, {{0.5f, 0.5f}, {0, 120}, {900, 90}}, "TRAYEK", 84,
             {0.98f, 0.76f, 0.12f, 1.0f});
}

}  // namespace trayek::content

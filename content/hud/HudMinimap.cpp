// The minimap and the rear-view mirrors. The minimap's camera hovers above the bus and turns with
// it; one pass draws the world, a second draws only the GPS route's layer over it, so the route
// is never buried in the road it lies on. The mirror views are drawn by the bus's own mirror
// cameras, which live in its mirror set; the HUD shows them in the driver's view only, where the
// camera switches that set on.
#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/hud/HudParts.h"
#include "content/play/RoadGraph.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "game/camera/CameraMinimap.h"

namespace trayek::content::hud {

namespace {

const eng::Color kMapGround{0.2f, 0.3f, 0.22f, 1.0f};  // what lies beyond the world's edge
constexpr float kFrame = 4.0f;

// A framed view of a camera's picture; pointers pass through to the road view below.
eng::RawImage* View(HudContext& c, const std::string& name, eng::GameObject* parent,
                    const Place& place, const char* picture) {
    eng::GameObject* frame = c.ui.Rect(name, parent, place);
    c.ui.Image(frame, nullptr, style::kPanel)->raycastTarget = false;
    eng::GameObject* screen = c.ui.Stretch("Layar", frame, kFrame);
    auto* image = screen->AddComponent<eng::RawImage>();
    image->texture = c.ui.kit().Get<eng::Texture>(picture);
    image->raycastTarget = false;
    return image;
}

eng::Camera* MapPass(ModelKit& kit, const std::string& name, eng::GameObject* rig) {
    auto* camera = kit.Empty(name, rig)->AddComponent<eng::Camera>();
    // Wide enough that the bus, almost straight below, shows at the bottom edge.
    camera->fieldOfView = 80.0f;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 400.0f;
    camera->allowShadows = false;
    camera->targetTexture = kit.Get<eng::Texture>(asset::MinimapView);
    return camera;
}

}  // namespace

void BuildMinimap(HudContext& c, eng::GameObject* canvas, eng::GameObject* driverView) {
    ModelKit& kit = c.ui.kit();
    eng::GameObject* rig = kit.Empty("KameraMinimap", nullptr);
    rig->AddComponent<CameraMinimap>();
    eng::Camera* world = MapPass(kit, "KameraPeta", rig);
    world->clearFlags = eng::CameraClearFlags::SolidColor;
    world->backgroundColor = kMapGround;
    world->cullingMask = ~(1 << kRouteLayer);
    eng::Camera* route = MapPass(kit, "KameraRute", rig);
    route->clearFlags = eng::CameraClearFlags::Depth;
    route->cullingMask = 1 << kRouteLayer;
    route->depth = world->depth + 1.0f;

    // Top right, under the top bar and clear of the gear keys.
    View(c, "PetaMini", canvas, {{1.0f, 1.0f}, {-110.0f, -84.0f}, {180.0f, 180.0f}},
         asset::MinimapView);
    const eng::Vec2 mirror{200.0f, 100.0f};
    View(c, "SpionKiri", driverView, {{0.0f, 1.0f}, {110.0f, -160.0f}, mirror},
         asset::MirrorLeftView);
    View(c, "SpionKanan", driverView, {{1.0f, 1.0f}, {-300.0f, -160.0f}, mirror},
         asset::MirrorRightView);
}

}  // namespace trayek::content::hud

// Records of the frames the headless renderer would draw.
#include "engine/render/NullRenderBackend.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace eng {

// Turns the passes of a frame into plain records and totals instead of drawing them. BeginFrame
// empties the current record, then the shadow, camera and UI passes add to it, so its counters are
// sums over one frame. The lookups search those records by name and return pointers into them,
// which dangle once the next BeginFrame replaces the record.
std::vector<const DrawRecord*> CameraRecord::DrawsOf(const std::string& objectName) const {
    std::vector<const DrawRecord*> out;
    for (const auto& d : draws)
        if (d.object == objectName) out.push_back(&d);
    return out;
}

// A batch is filed under the one renderer its item points to, so this sums whole batches: draws of
// 3 and 2 instances under one name give 5.
int CameraRecord::InstancesOf(const std::string& objectName) const {
    int n = 0;
    for (const auto& d : draws)
        if (d.object == objectName) n += d.instances;
    return n;
}

// With duplicate camera names the first one rendered wins; null means no camera of that name was
// recorded.
const CameraRecord* FrameRecord::Camera(const std::string& name) const {
    for (const auto& c : cameras)
        if (c.camera == name) return &c;
    return nullptr;
}

void NullRenderBackend::BeginFrame(const FrameSetup& setup) {
    current_ = {};
    current_.frame = setup.frame;
    current_.width = setup.width;
    current_.height = setup.height;
    ++frames_;
}

void NullRenderBackend::RenderShadows(const ShadowPass& pass) {
    // Set even when the caster list is empty, so a pass without casters can be told from no pass.
    current_.shadowPass = true;
    current_.shadowCasters += static_cast<int>(pass.casters.size());
    current_.drawCalls += static_cast<int>(pass.casters.size());
    for (const DrawItem& it : pass.casters)
        if (it.mesh)
            current_.triangles += static_cast<int64_t>(it.mesh->triangleCount(it.subMesh)) *
                                  static_cast<int64_t>(it.instanceCount);
}

void NullRenderBackend::RenderCamera(const CameraPass& pass) {
    CameraRecord r;
    r.camera = pass.name;
    r.objectId = pass.objectId;
    r.depth = pass.depth;
    r.viewport = pass.viewport;
    // An unnamed target gets a placeholder, because an empty string stands for the screen.
    r.target =
        pass.target ? (pass.target->name().empty() ? "<render target>" : pass.target->name()) : "";
    r.invertCulling = pass.invertCulling;
    r.view = pass.view;
    r.projection = pass.projection;
    r.clear = pass.clear;
    r.sky = pass.sky ? pass.sky->name() : "";
    r.shadows = pass.shadow.enabled;
    r.pointLights = static_cast<int>(pass.lighting.points.size());
    r.lights = pass.lighting.points;
    r.hasSun = pass.lighting.hasSun;
    r.fog = pass.fog.enabled;
    for (size_t i = 0; i < pass.items.size(); ++i) {
        const DrawItem& it = pass.items[i];
        DrawRecord d;
        d.kind = it.kind;
        if (it.renderer) {
            d.object = it.renderer->gameObject().name();
            d.objectId = it.renderer->gameObject().GetInstanceID();
        }
        d.mesh = it.mesh ? it.mesh->name() : "";
        d.material = it.material ? it.material->name() : "";
        d.shader = it.material && it.material->shader() ? it.material->shader()->name() : "";
        d.subMesh = it.subMesh;
        d.instances = static_cast<int>(it.instanceCount);
        d.triangles = it.mesh ? it.mesh->triangleCount(it.subMesh) : 0;
        // Items come with the opaque ones first: with an opaqueCount of 3, items 3 and 4 of five
        // are transparent.
        d.transparent = i >= pass.opaqueCount;
        current_.triangles += static_cast<int64_t>(d.triangles) * d.instances;
        r.draws.push_back(std::move(d));
    }
    // An item is one call however many instances it has, so three items and a sky add 4.
    current_.drawCalls += static_cast<int>(pass.items.size()) + (pass.sky ? 1 : 0);
    if (pass.sky) current_.triangles += 1;  // one triangle over the screen
    current_.cameras.push_back(std::move(r));
}

void NullRenderBackend::DrawUi(const UiDrawList& list) {
    UiRecord u;
    u.commands = static_cast<int>(list.commands.size());
    for (const auto& c : list.commands) {
        u.triangles += static_cast<int>(c.indexCount / 3);
        if (c.texture) ++u.texturedCommands;
    }
    current_.drawCalls += u.commands;
    current_.triangles += u.triangles;
    current_.ui.push_back(u);
}

}  // namespace eng

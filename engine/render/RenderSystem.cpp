// Frame building: camera order, culling, instancing batches, lights, fog, sky and shadows.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextMesh.h"

namespace eng {

namespace {

/// The six planes of a view-projection (inside: dot(plane.xyz, p) + plane.w >= 0).
struct Frustum {
    std::array<Vec4, 6> planes;
    explicit Frustum(const Mat4& vp) {
        Mat4 m = glm::transpose(vp);
        // After the transpose, m[i] is row i of the matrix. A point is inside when -w <= x <= w in
        // clip space, so row 3 plus row 0 gives the left plane and row 3 minus row 0 the right
        // one; y and z follow the same way.
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (Vec4& p : planes) {
            float len = glm::length(Vec3(p));
            // Scaling to unit normals turns dot plus w into a distance in world units, which the
            // sphere test compares with a radius. A zero normal is left alone to avoid dividing by
            // zero.
            if (len > 0) p /= len;
        }
    }
    bool Intersects(const Bounds& b) const {
        // Invalid bounds count as outside, so a renderer without a usable box is culled rather
        // than drawn.
        if (!b.valid()) return false;
        for (const Vec4& p : planes) {
            // Picks the box corner farthest along the plane's normal: if even that one is behind
            // the plane, the whole box is. A box near a frustum edge can pass although it is
            // outside, which costs a draw but loses no object.
            Vec3 v(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                   p.z >= 0 ? b.max.z : b.min.z);
            if (glm::dot(Vec3(p), v) + p.w < 0) return false;
        }
        return true;
    }
    bool IntersectsSphere(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

/// The shadow filter of a frame at level `q` lit by `sun`: 0 without shadows, 1 for hard ones.
int ShadowFilterTaps(const QualityLevel& q, const Light* sun) {
    // These are the same conditions under which BuildShadows gives up, so the two must change
    // together.
    if (!q.shadows || !sun || sun->shadows == LightShadows::None) return 0;
    return sun->shadows == LightShadows::Soft ? q.shadowFilterTaps : 1;
}

float DistanceToBounds(const Vec3& p, const Bounds& b) {
    // Clamping moves the point to the nearest spot of the box; a point inside stays where it is
    // and gives 0.
    Vec3 closest = glm::clamp(p, b.min, b.max);
    return glm::length(p - closest);
}

int ShaderOrder(const Material* m) {
    return m && m->shader() ? static_cast<int>(m->shader()->kind()) : 0;
}

}  // namespace

/// Collects one pass's items: batches instanced meshes, keeps the rest as single draws.
class RenderSystem::Collector {
  public:
    // The batch scratch belongs to the render system, so a second Collector made before Finish
    // would wipe the first one's batches. Clearing the matrices but keeping the batches lets their
    // memory serve the next pass.
    Collector(RenderSystem& sys, std::vector<DrawItem>& items, std::vector<Mat4>& instances)
        : sys_(sys), items_(items), instances_(instances) {
        sys_.batchIndex_.clear();
        for (auto& b : sys_.batches_) b.matrices.clear();
        used_ = 0;
    }
    void Add(DrawItem item, const Mat4& model, bool instanced) {
        // Callers may pass a missing mesh, a missing material or an empty sub-mesh; such items are
        // dropped here, so Finish can dereference the material unchecked.
        if (!item.mesh || !item.material || item.mesh->triangleCount(item.subMesh) == 0) return;
        // Transparent items stay single because each needs its own distance for the back-to-front
        // sort.
        if (instanced && item.material->enableInstancing && !item.material->transparent()) {
            // Three renderers sharing a mesh with two sub-meshes and one material end up as two
            // batches of three matrices each.
            BatchKey key{item.mesh, item.subMesh, item.material};
            auto it = sys_.batchIndex_.find(key);
            if (it == sys_.batchIndex_.end()) {
                it = sys_.batchIndex_.emplace(key, NewBatch(item)).first;
            }
            sys_.batches_[it->second].matrices.push_back(model);
            return;
        }
        sys_.batches_[NewBatch(item)].matrices.push_back(model);
    }
    /// Writes the batches out: opaque sorted by state, then transparent back to front.
    size_t Finish() {
        items_.clear();
        instances_.clear();
        for (size_t i = 0; i < used_; ++i) {
            Batch& b = sys_.batches_[i];
            // Each batch's matrices lie in one run: batches of 3 and 2 get firstInstance 0 and 3.
            // The sorts below move only the items, and these offsets keep pointing at the right
            // matrices.
            b.item.firstInstance = static_cast<uint32_t>(instances_.size());
            b.item.instanceCount = static_cast<uint32_t>(b.matrices.size());
            instances_.insert(instances_.end(), b.matrices.begin(), b.matrices.end());
            items_.push_back(b.item);
        }
        auto mid = std::stable_partition(items_.begin(), items_.end(), [](const DrawItem& d) {
            return !d.material->transparent();
        });
        // Queue comes first because it is an explicit drawing order; shader, material and mesh
        // then group equal state together. Comparing pointers only serves the grouping, so the
        // order of two materials can differ between runs.
        std::stable_sort(items_.begin(), mid, [](const DrawItem& a, const DrawItem& b) {
            int qa = a.material->renderQueue(), qb = b.material->renderQueue();
            if (qa != qb) return qa < qb;
            int sa = ShaderOrder(a.material), sb = ShaderOrder(b.material);
            if (sa != sb) return sa < sb;
            if (a.material != b.material) return a.material < b.material;
            return a.mesh < b.mesh;
        });
        // Within one queue the farther item is drawn first, for example 30 m before 10 m, so that
        // nearer surfaces blend over it.
        std::stable_sort(mid, items_.end(), [](const DrawItem& a, const DrawItem& b) {
            int qa = a.material->renderQueue(), qb = b.material->renderQueue();
            if (qa != qb) return qa < qb;
            return a.distance > b.distance;
        });
        // The partition point doubles as the number of opaque items, which BuildPass stores as
        // opaqueCount.
        return static_cast<size_t>(mid - items_.begin());
    }

  private:
    // Returns an index rather than a pointer, because growing batches_ can move its elements while
    // batchIndex_ still refers to them.
    size_t NewBatch(const DrawItem& item) {
        if (used_ == sys_.batches_.size()) sys_.batches_.emplace_back();
        Batch& b = sys_.batches_[used_];
        b.item = item;
        b.matrices.clear();
        return used_++;
    }
    RenderSystem& sys_;
    std::vector<DrawItem>& items_;
    std::vector<Mat4>& instances_;
    size_t used_ = 0;
};

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    // These three stand in where a mesh, line or particle renderer has no material for a slot. The
    // system keeps them alive, since draw items hold only raw pointers.
    defaultMaterial_ = Material::Make("Default-Material", Color(0.8f, 0.8f, 0.8f, 1.0f));
    lineMaterial_ = Material::Make("Default-Line", Color(1.0f), "Sprites/Default");
    particleMaterial_ = Material::Make("Default-Particle", Color(1.0f), "Particles/Alpha");
    for (const auto& s : Shader::All()) engine_.assets().Add(s);
}

RenderSystem::~RenderSystem() = default;

// Null when there is no current engine or it has no render system; RenderSettings::Get relies on
// this to choose its fallback.
RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

int RenderSystem::screenWidth() const {
    // At least 1, so a window reported with no width still gives a usable picture size.
    return std::max(1, engine_.input().screenWidth());
}
int RenderSystem::screenHeight() const {
    return std::max(1, engine_.input().screenHeight());
}

// Adding twice has no effect, so a renderer is not drawn twice. The list holds raw pointers
// without owning them: a renderer must be removed before it is destroyed.
void RenderSystem::AddRenderer(Renderer* r) {
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end())
        renderers_.push_back(r);
}
void RenderSystem::RemoveRenderer(Renderer* r) {
    std::erase(renderers_, r);
}
void RenderSystem::AddCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::RemoveCamera(Camera* c) {
    std::erase(cameras_, c);
}
void RenderSystem::AddLight(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderSystem::RemoveLight(Light* l) {
    std::erase(lights_, l);
    // Also drops the light as the chosen sun, since FindSun would otherwise dereference a pointer
    // that may no longer be valid. Adding the light again does not restore that choice.
    if (settings_.sun == l) settings_.sun = nullptr;
}

void RenderSystem::RunStage(FrameStage stage) {
    if (stage == FrameStage::Effects) SimulateParticles();
    if (stage == FrameStage::RenderCameras) Render();
}

void RenderSystem::SimulateParticles() {
    float dt = engine_.time().deltaTime;
    // Steps every registered particle system whether or not a camera sees it, so effects keep
    // running off screen.
    for (Renderer* r : renderers_)
        if (r->kind() == RendererKind::Particles) static_cast<ParticleSystem*>(r)->Simulate(dt);
}

// Sorts a copy, so registration order stays untouched and cameras of equal depth keep it. Texture
// cameras go first so that screen cameras can show this frame's textures: a texture camera at
// depth 5 still precedes a screen camera at -1.
std::vector<Camera*> RenderSystem::SortedCameras() const {
    std::vector<Camera*> sorted = cameras_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    return sorted;
}

Light* RenderSystem::FindSun() const {
    // The chosen sun counts only while it is active and directional; otherwise the brightest
    // registered directional light takes over, and on a tie the one registered first. The result
    // is null if there is none.
    if (settings_.sun && settings_.sun->isActiveAndEnabled() &&
        settings_.sun->type == LightType::Directional)
        return settings_.sun;
    Light* best = nullptr;
    for (Light* l : lights_)
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

LightingData RenderSystem::GatherLighting(const Vec3& eye) const {
    LightingData d;
    d.ambient = settings_.ambientLight * settings_.ambientIntensity;
    d.ambient.a = 1.0f;
    if (Light* sun = FindSun()) {
        // A sun shining up from below the horizon is hidden by the ground: it fades out over
        // its first few degrees down, instead of lighting the world from underneath.
        const float hidden = std::clamp(sun->direction().y * 8.0f, 0.0f, 1.0f);
        // With the light travelling upwards at y = 0.0625, hidden is 0.5 and the sun keeps half
        // its intensity; from y = 0.125, about 7 degrees, it is off.
        d.hasSun = hidden < 1.0f;
        d.sunDirection = sun->direction();
        d.sunColor = sun->color;
        d.sunIntensity = sun->intensity * (1.0f - hidden);
    }
    std::vector<std::pair<float, const Light*>> points;
    for (const Light* l : lights_)
        if ((l->type == LightType::Point || l->type == LightType::Spot) && l->intensity > 0 &&
            l->range > 0)
            points.emplace_back(glm::length(l->transform().position() - eye) - l->range, l);
    std::sort(points.begin(), points.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [dist, l] : points) {
        if (static_cast<int>(d.points.size()) == LightingData::kMaxPointLights) break;
        PointLightData p{l->transform().position(), l->color, l->intensity, l->range};
        if (l->type == LightType::Spot) {
            p.direction = l->direction();
            // Halves the full cone angle: 60 degrees gives cos 30, about 0.866. Point lights keep
            // the default below -1, which marks them as shining all round.
            p.spotCos = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
        }
        d.points.push_back(p);
    }
    return d;
}

// Fits the sun's map to this camera's view, collects the casters and has the backend draw them at
// once. On false, data is untouched and so stays disabled. The level must already be clamped, as
// Render does, because it is used as an index.
bool RenderSystem::BuildShadows(const Camera& camera, ShadowData& data) {
    const QualityLevel& q = QualitySettings::levels()[static_cast<size_t>(quality_.level)];
    Light* sun = FindSun();
    if (!q.shadows || !sun || sun->shadows == LightShadows::None) return false;
    const ShadowFit fit = FitShadowMap(camera.worldToCameraMatrix(), camera.projectionMatrix(),
                                       sun->direction(), q.shadowDistance, q.shadowResolution);
    const Mat4& vp = fit.lightViewProjection;

    // Casters are tested against the light's volume, not the camera's, so an object out of view
    // can still throw its shadow into it.
    Frustum frustum(vp);
    Collector collect(*this, shadowPass_.casters, shadowPass_.instances);
    for (Renderer* r : renderers_) {
        if (!r->castShadows || r->kind() != RendererKind::Mesh) continue;
        // Layers hidden from this camera cast no shadows, so no shadow appears without its object.
        if (!(camera.cullingMask & (1 << r->gameObject().layer()))) continue;
        auto* mr = static_cast<MeshRenderer*>(r);
        const Mesh* mesh = mr->drawnMesh();
        if (!mesh || !frustum.Intersects(mr->worldBounds())) continue;
        const Mat4& model = mr->transform().localToWorldMatrix();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const Material* m = mr->MaterialFor(s);
            if (!m) m = defaultMaterial_.get();
            // Decided per sub-mesh: a mesh with opaque and transparent parts still casts from the
            // opaque ones.
            if (m->transparent()) continue;
            DrawItem item;
            item.mesh = mesh;
            item.subMesh = s;
            item.material = m;
            item.renderer = r;
            collect.Add(item, model, true);
        }
    }
    collect.Finish();
    shadowPass_.lightViewProjection = vp;
    shadowPass_.resolution = q.shadowResolution;
    backend_->RenderShadows(shadowPass_);
    // Counts batched items, not objects: ten instances in one batch add one caster.
    stats_.shadowCasters = static_cast<int>(shadowPass_.casters.size());
    stats_.items += stats_.shadowCasters;
    data.enabled = true;
    data.lightViewProjection = vp;
    data.strength = sun->shadowStrength;
    data.filterTaps = ShadowFilterTaps(q, sun);
    data.fadeEnd = fit.distance;
    // Shadows fitted out to 100 m start fading at 85 m, which hides the edge of the map.
    data.fadeStart = fit.distance * 0.85f;
    // A texel and a half out along the normal, a fraction of one towards the sun: enough against
    // acne on slopes, little enough that shadows stay attached to what casts them.
    data.normalOffset = fit.texelSize * 1.5f;
    // Both offsets grow with the texel: at 0.04 m per texel they are 0.06 m along the normal and
    // 0.02 m towards the sun.
    data.depthBias = fit.texelSize * 0.5f;
    data.depthRange = fit.depthRange;
    return true;
}

// Fills the pass object that all cameras share, so each field has to be set here; a field left out
// would keep the previous camera's value.
void RenderSystem::BuildPass(Camera& camera, CameraPass& pass, const ShadowData& shadow) {
    const QualityLevel& q = QualitySettings::levels()[static_cast<size_t>(quality_.level)];
    pass.camera = &camera;
    pass.name = camera.gameObject().name();
    pass.objectId = camera.gameObject().GetInstanceID();
    pass.depth = camera.depth;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.position = camera.transform().position();
    pass.viewport = camera.pixelRect();
    pass.target = camera.targetTexture.get();
    pass.clear = camera.clearFlags;
    pass.clearColor = camera.backgroundColor;
    pass.sky = camera.clearFlags == CameraClearFlags::Skybox && settings_.skybox
                   ? settings_.skybox.get()
                   : nullptr;
    pass.invertCulling = camera.invertCulling;
    pass.lighting = GatherLighting(pass.position);
    // The values follow the declaration order of FogData; swapping two of the floats would still
    // compile.
    pass.fog = {settings_.fog,        settings_.fogMode,          settings_.fogColor,
                settings_.fogDensity, settings_.fogStartDistance, settings_.fogEndDistance};
    // Cameras share the one map fitted to the shadow camera; one that disallows shadows gets a
    // default, disabled ShadowData.
    pass.shadow = camera.allowShadows ? shadow : ShadowData{};

    Frustum frustum(pass.projection * pass.view);
    Vec3 eye = pass.position;
    // The first two columns of the camera's world matrix are its right and up axes, which particle
    // meshes are built along to face the viewer.
    Mat4 camWorld = glm::inverse(pass.view);
    Vec3 camRight = glm::normalize(Vec3(camWorld[0])), camUp = glm::normalize(Vec3(camWorld[1]));
    float drawDistance = q.drawDistance;
    Collector collect(*this, pass.items, pass.instances);
    auto materialFor = [&](Renderer* r, int slot, const Material* fallback) -> const Material* {
        const Material* m = r->MaterialFor(slot);
        return m ? m : fallback;
    };
    for (Renderer* r : renderers_) {
        if (!(camera.cullingMask & (1 << r->gameObject().layer()))) continue;
        // Terrain is handled before the bounds and draw-distance tests: its patches are culled one
        // by one against the frustum, and far ground stays visible.
        if (r->kind() == RendererKind::Terrain) {
            auto* t = static_cast<Terrain*>(r);
            terrainPatches_.clear();
            t->CollectPatches(
                eye, q.terrainLodBias, [&](const Bounds& b) { return frustum.Intersects(b); },
                terrainPatches_);
            if (terrainPatches_.empty()) continue;
            const Material* m = t->drawMaterial();
            Mat4 model = t->transform().localToWorldMatrix();
            for (const TerrainPatch& p : terrainPatches_) {
                DrawItem item;
                item.kind = DrawKind::Terrain;
                item.mesh = p.mesh;
                item.material = m;
                item.renderer = r;
                item.receiveShadows = r->receiveShadows;
                collect.Add(item, model, false);
            }
            r->SetVisible(true);
            continue;
        }
        Bounds wb = r->worldBounds();
        // Measures to the nearest point of the box, so with a draw distance of 500 m a building
        // centred at 550 m stays if its near wall is at 480 m.
        if (!frustum.Intersects(wb) || DistanceToBounds(eye, wb) > drawDistance) continue;
        DrawItem item;
        item.renderer = r;
        item.receiveShadows = r->receiveShadows;
        // Sorting uses the centre, unlike the cull above, so that two boxes around the eye do not
        // both get 0.
        item.distance = glm::length(wb.center() - eye);
        switch (r->kind()) {
            case RendererKind::Mesh: {
                auto* mr = static_cast<MeshRenderer*>(r);
                const Mesh* mesh = mr->drawnMesh();
                // This continue moves on to the next renderer, skipping SetVisible below.
                if (!mesh) continue;
                const Mat4& model = mr->transform().localToWorldMatrix();
                for (int s = 0; s < mesh->subMeshCount(); ++s) {
                    item.mesh = mesh;
                    item.subMesh = s;
                    item.material = materialFor(r, s, defaultMaterial_.get());
                    collect.Add(item, model, true);
                }
                break;
            }
            case RendererKind::Line: {
                auto* line = static_cast<LineRenderer*>(r);
                item.kind = DrawKind::Line;
                // The mesh is built for this eye position, so it is made anew per camera, and
                // Render draws each pass before building the next.
                item.mesh = &line->BuildMesh(eye);
                item.material = materialFor(r, 0, lineMaterial_.get());
                // World-space points are already in place and take the identity matrix; the
                // transform would move them a second time.
                collect.Add(
                    item, line->useWorldSpace ? Mat4(1.0f) : line->transform().localToWorldMatrix(),
                    false);
                break;
            }
            case RendererKind::Particles: {
                auto* ps = static_cast<ParticleSystem*>(r);
                if (ps->particleCount() == 0) continue;
                item.kind = DrawKind::Particles;
                item.mesh = &ps->BuildMesh(camRight, camUp);
                item.material = materialFor(r, 0, particleMaterial_.get());
                collect.Add(item,
                            ps->worldSpace ? Mat4(1.0f) : ps->transform().localToWorldMatrix(),
                            false);
                break;
            }
            case RendererKind::Text: {
                auto* text = static_cast<TextMesh*>(r);
                item.kind = DrawKind::Text;
                item.mesh = &text->mesh();
                item.material =
                    r->sharedMaterials.empty() ? text->textMaterial() : r->MaterialFor(0);
                collect.Add(item, text->transform().localToWorldMatrix(), false);
                break;
            }
            case RendererKind::Terrain:
                break;
        }
        // One camera is enough to mark a renderer visible; Render clears the flag at the start of
        // the frame, not per camera.
        r->SetVisible(true);
    }
    pass.opaqueCount = collect.Finish();
}

void RenderSystem::Render() {
    ++frame_;
    // The quality state is handed out by reference, so any level can have been written to it.
    // Clamping here keeps the table lookups in this frame's later steps in range.
    quality_.level =
        std::clamp(quality_.level, 0, static_cast<int>(QualitySettings::levels().size()) - 1);
    const QualityLevel& q = QualitySettings::levels()[static_cast<size_t>(quality_.level)];
    stats_ = {};
    FrameSetup setup;
    setup.frame = frame_;
    setup.width = screenWidth();
    setup.height = screenHeight();
    setup.renderScale = q.renderScale;
    setup.antiAliasing = q.antiAliasing;
    setup.maxFilter = q.filter;
    setup.anisotropy = q.anisotropy;
    setup.shadowFilterTaps = ShadowFilterTaps(q, FindSun());
    backend_->BeginFrame(setup);
    for (Renderer* r : renderers_) r->SetVisible(false);

    std::vector<Camera*> sorted = SortedCameras();
    // The shadow map follows the camera that shows the world on screen: the main one if it does.
    Camera* shadowCamera = nullptr;
    // The tagged camera is searched in registration order, so the first one that draws to the
    // screen wins.
    for (Camera* c : cameras_)
        if (c->gameObject().CompareTag("MainCamera") && !c->targetTexture) {
            shadowCamera = c;
            break;
        }
    // Without one, the screen camera of lowest depth is used. If all cameras draw to textures, no
    // map is made and the shadow data stays disabled.
    if (!shadowCamera)
        for (Camera* c : sorted)
            if (!c->targetTexture) {
                shadowCamera = c;
                break;
            }
    ShadowData shadow;
    if (shadowCamera) BuildShadows(*shadowCamera, shadow);

    for (Camera* camera : sorted) {
        if (!camera->isActiveAndEnabled()) continue;
        // Changes made to the camera in onPreCull still reach the pass. By onPreRender its
        // matrices and items are already copied, so moving the camera there comes too late for
        // this picture.
        if (camera->onPreCull) camera->onPreCull(*camera);
        BuildPass(*camera, pass_, shadow);
        if (camera->onPreRender) camera->onPreRender(*camera);
        backend_->RenderCamera(pass_);
        if (camera->onPostRender) camera->onPostRender(*camera);
        ++stats_.cameras;
        stats_.items += static_cast<int>(pass_.items.size());
        // Two items with 3 and 1 instances add 2 to items and 4 to instances. Shadow casters were
        // added to items only.
        for (const DrawItem& d : pass_.items) stats_.instances += static_cast<int>(d.instanceCount);
    }
    backend_->EndScene();
    for (Renderer* r : renderers_)
        if (r->isVisible()) ++stats_.visibleRenderers;
    stats_.drawCalls = backend_->drawCalls();
}

void RenderSystem::SubmitUi(const UiDrawList& list) {
    if (list.commands.empty()) return;
    backend_->DrawUi(list);
    // The backend counts from BeginFrame on, so the total is assigned, not added.
    stats_.drawCalls = backend_->drawCalls();
}

bool RenderSystem::ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) {
    return backend_->ReadPixels(x, y, width, height, out);
}

bool RenderSystem::ReadTexture(const Texture& target, std::vector<uint8_t>& out) {
    return backend_->ReadTexture(target, out);
}

bool RenderSystem::Screenshot(const std::string& path) {
    Image image;
    image.width = screenWidth();
    image.height = screenHeight();
    // Reads the last finished frame at window size; on failure nothing is written to the path.
    if (!ReadPixels(0, 0, image.width, image.height, image.rgba)) {
        Log::Error("cannot take a screenshot to " + path + ": the " + backend_->name() +
                   " renderer has no picture");
        return false;
    }
    return SavePng(path, image);
}

}  // namespace eng

// CPU cost of building and submitting one frame: 2,000 instanced props on a 1025 x 1025 terrain
// tile (3 km), with the recording backend (the render system's own work) and with the GL backend
// on Mesa (submission, and the whole frame up to glFinish, at quality 0 and 3). Draw calls per
// frame are reported. Eight such tiles in a row show what the camera's frustum and far plane
// leave to draw of a large world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Terrain.h"

using namespace eng;

namespace {

std::shared_ptr<TerrainData> Tile() {
    auto d = std::make_shared<TerrainData>();
    d->SetName("Tile");
    d->size = Vec3(3000, 150, 3000);
    const int n = 1025;
    d->SetHeightmapResolution(n);
    std::vector<float> h(static_cast<size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z) * n + x] =
                0.1f + 0.04f * std::sin(x * 0.02f) * std::cos(z * 0.015f);
    d->SetHeights(std::move(h));
    d->layers[0].tint = Color(0.3f, 0.6f, 0.2f, 1);
    return d;
}

/// The world of the benchmark: a tile, the sun, 2,000 props in rows along the road (four meshes,
/// two materials each, so eight instanced batches at most), and the driving camera.
Camera* BuildScene(Engine& engine) {
    GameObject* sun = engine.CreateObject("Sun");
    sun->transform().SetEulerAngles(Vec3(50, 30, 0));
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;
    GameObject* ground = engine.CreateObject("Terrain");
    auto* terrain = ground->AddComponent<Terrain>();
    terrain->terrainData = Tile();
    std::shared_ptr<Mesh> meshes[] = {
        Primitives::Box(Vec3(1, 3, 1)), Primitives::Cylinder(0.2f, 6, 12),
        Primitives::Sphere(1.5f, 12, 8), Primitives::Box(Vec3(4, 2, 0.2f))};
    std::shared_ptr<Material> mats[] = {Material::Make("Wood", Color(0.5f, 0.35f, 0.2f, 1)),
                                        Material::Make("Paint", Color(0.9f, 0.9f, 0.85f, 1))};
    for (int i = 0; i < 2000; ++i) {
        GameObject* o = engine.CreateObject("Prop");
        float along = 20.0f + (i / 2) * 2.9f;
        float x = 1500.0f + ((i % 2) ? 9.0f : -9.0f);
        o->transform().SetPosition(Vec3(x, terrain->SampleHeight(Vec3(x, 0, along)), along));
        o->AddComponent<MeshFilter>()->sharedMesh = meshes[i % 4];
        o->AddComponent<MeshRenderer>()->sharedMaterials = {mats[(i / 4) % 2]};
    }
    GameObject* camObj = engine.CreateObject("MainCamera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition(Vec3(1500, terrain->SampleHeight(Vec3(1500, 0, 200)) + 4, 200));
    camObj->transform().SetEulerAngles(Vec3(5, 0, 0));
    Camera* cam = camObj->AddComponent<Camera>();
    cam->farClipPlane = 3000;
    return cam;
}

void Report(benchmark::State& state, const RenderSystem& r) {
    const RenderStats& s = r.stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["items"] = s.items;
    state.counters["objectsDrawn"] = s.instances;
    state.counters["visibleRenderers"] = s.visibleRenderers;
    state.counters["shadowCasters"] = s.shadowCasters;
}

/// The render system's work alone: culling, batching, terrain detail, passes to the recorder.
void BM_RenderFrame_BuildAndSubmit_Recording(benchmark::State& state) {
    Log::SetTerminalEnabled(false);
    Engine engine;
    auto* r = engine.AddSystem(
        std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderBackend>()));
    BuildScene(engine);
    engine.RunFrames(2);  // terrain chunks are built on first sight
    for (auto _ : state) r->Render();
    Report(state, *r);
}
BENCHMARK(BM_RenderFrame_BuildAndSubmit_Recording)->Unit(benchmark::kMillisecond);

/// The first frame that sees the tile: the terrain chunk meshes are built then.
void BM_RenderFrame_FirstSightOfTheTile(benchmark::State& state) {
    Log::SetTerminalEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        auto* r = engine->AddSystem(
            std::make_unique<RenderSystem>(*engine, std::make_unique<NullRenderBackend>()));
        BuildScene(*engine);
        state.ResumeTiming();
        r->Render();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderFrame_FirstSightOfTheTile)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The same frame through the GL backend on a real window (Xvfb, or SDL's offscreen driver).
void GlFrame(benchmark::State& state, bool finish, int quality = 3) {
    Log::SetTerminalEnabled(false);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineConfig config;
    config.headless = false;
    Engine engine(config);
    PlatformOptions o;
    o.headless = false;
    o.window.vsync = false;
    o.window.title = "Trayek render benchmark";
    auto* platform = engine.AddSystem(std::make_unique<PlatformSystem>(engine, o));
    if (!platform->Start()) {
        state.SkipWithError("no window could be opened");
        return;
    }
    platform->pacing = false;
    auto backend = platform->CreateRenderBackend();
    if (!backend) {
        state.SkipWithError("no GL backend");
        return;
    }
    auto* r = engine.AddSystem(std::make_unique<RenderSystem>(engine, std::move(backend)));
    BuildScene(engine);
    QualitySettings::SetQualityLevel(quality);
    engine.RunFrames(3);
    std::vector<uint8_t> pixel;
    for (auto _ : state) {
        r->Render();
        if (finish) r->ReadPixels(0, 0, 1, 1, pixel);  // waits for the picture (glFinish)
    }
    Report(state, *r);
}

void BM_RenderFrame_BuildAndSubmit_GL(benchmark::State& state) {
    GlFrame(state, false);
}
BENCHMARK(BM_RenderFrame_BuildAndSubmit_GL)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Argument: the quality level (0 draws a quarter of the pixels without shadows; 3 is the default).
void BM_RenderFrame_WholeFrame_GL_Mesa(benchmark::State& state) {
    GlFrame(state, true, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RenderFrame_WholeFrame_GL_Mesa)
    ->Arg(0)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// Eight 3 km tiles in two rows of four with the camera at the first one's road, looking along
/// the row: chunks outside the view or past the far plane are not drawn. Reports the terrain
/// chunks drawn of all there are.
void BM_RenderFrame_EightTiles_Recording(benchmark::State& state) {
    Log::SetTerminalEnabled(false);
    Engine engine;
    auto* r = engine.AddSystem(
        std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderBackend>()));
    Camera* cam = BuildScene(engine);
    auto data = Tile();
    for (int i = 1; i < 8; ++i) {
        GameObject* tile = engine.CreateObject("Terrain");
        tile->transform().SetPosition(Vec3((i % 2) * 3000.0f, 0, (i / 2) * 3000.0f));
        tile->AddComponent<Terrain>()->terrainData = data;
    }
    engine.RunFrames(2);
    for (auto _ : state) r->Render();
    Report(state, *r);
    int chunks = 0, meshes = 0;
    for (Renderer* t : r->renderers())
        if (t->kind() == RendererKind::Terrain) {
            chunks += static_cast<Terrain*>(t)->chunkCount();
            meshes += static_cast<Terrain*>(t)->builtMeshCount();
        }
    state.counters["terrainChunks"] = chunks;
    state.counters["chunkMeshesBuilt"] = meshes;
    state.counters["farPlane"] = cam->farClipPlane;
}
BENCHMARK(BM_RenderFrame_EightTiles_Recording)->Unit(benchmark::kMillisecond);

}  // namespace

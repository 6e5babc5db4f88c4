// A headless engine with the recording render backend, and helpers to build small scenes.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"

namespace eng::rendertest {

// Runs an engine whose render system draws into a recording backend, so a test can inspect a frame
// as data. The helpers create objects with their components in place, and Frame runs the engine
// once and returns what was recorded. Ownership of the render system and backend is handed over on
// construction, so the two pointers kept here are for access only. The engine is declared first
// and is therefore destroyed after the other members.
class RenderFixture : public ::testing::Test {
  protected:
    RenderFixture() {
        render = engine.AddSystem(
            std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderBackend>()));
        backend = render->backendAs<NullRenderBackend>();
    }

    /// A camera at `position` looking along +z unless turned.
    Camera* AddCamera(const std::string& name, const Vec3& position = Vec3(0, 0, -10),
                      float depth = 0) {
        GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition(position);
        auto* c = o->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    MeshRenderer* AddMesh(const std::string& name, const std::shared_ptr<Mesh>& mesh,
                          const std::shared_ptr<Material>& material,
                          const Vec3& position = Vec3(0)) {
        GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition(position);
        o->AddComponent<MeshFilter>()->sharedMesh = mesh;
        auto* r = o->AddComponent<MeshRenderer>();
        // Replaces the whole list, so the renderer starts with exactly one slot; a test that needs
        // more appends to it.
        r->sharedMaterials = {material};
        return r;
    }
    const FrameRecord& Frame() {
        engine.RunFrames(1);
        return backend->lastFrame();
    }

    Engine engine;
    RenderSystem* render = nullptr;
    NullRenderBackend* backend = nullptr;
    std::shared_ptr<Mesh> box = Primitives::Box();
    std::shared_ptr<Material> grey = Material::Make("Grey", Color(0.5f, 0.5f, 0.5f, 1));
};

}  // namespace eng::rendertest

// What the render system hands its backend: cameras in order, culling, instancing, lights, sky,
// fog, shadows by quality, mirrors and the UI, as the recording backend sees it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TextMesh.h"

using namespace eng;
using eng::rendertest::RenderFixture;

namespace {

using RenderSystemTest = RenderFixture;

// Builds a small scene, runs a frame and checks the record the backend kept of it. Cameras and
// draws are looked up by the names of their objects, so names carry meaning in these scenes.
// Several tests change the scene and draw again, because a change shows up only in a frame that
// runs after it. Quality and environment settings go through static calls rather than the fixture,
// so a test that depends on one sets it before drawing.
TEST_F(RenderSystemTest, CamerasDrawTargetTexturesFirstThenByDepth) {
    AddCamera("Main", Vec3(0, 0, -10), 0);
    AddCamera("Overlay", Vec3(0, 0, -10), 5);
    AddCamera("Back", Vec3(0, 0, -10), -3);
    // Depth 10 would put this camera last if depth alone decided; having a target texture moves it
    // to the front. The rest follow in the order -3, 0, 5.
    Camera* minimap = AddCamera("Minimap", Vec3(0, 30, 0), 10);
    minimap->targetTexture = Texture::RenderTarget(256, 256);
    minimap->targetTexture->SetName("MinimapTexture");
    const FrameRecord& f = Frame();
    ASSERT_EQ(f.cameras.size(), 4u);
    EXPECT_EQ(f.cameras[0].camera, "Minimap");
    EXPECT_EQ(f.cameras[0].target, "MinimapTexture");
    EXPECT_EQ(f.cameras[0].viewport.width, 256);
    EXPECT_EQ(f.cameras[1].camera, "Back");
    EXPECT_EQ(f.cameras[2].camera, "Main");
    EXPECT_EQ(f.cameras[3].camera, "Overlay");
    // A camera without a target texture is recorded with an empty target name.
    EXPECT_EQ(f.cameras[3].target, "");
}

TEST_F(RenderSystemTest, DisabledCamerasAndRenderersAreNotDrawn) {
    Camera* cam = AddCamera("Main");
    MeshRenderer* a = AddMesh("A", box, grey);
    MeshRenderer* b = AddMesh("B", box, grey, Vec3(3, 0, 0));
    b->SetEnabled(false);
    const FrameRecord& f = Frame();
    EXPECT_EQ(f.Camera("Main")->InstancesOf("A"), 1);
    EXPECT_EQ(f.Camera("Main")->InstancesOf("B"), 0);
    // Here the whole object is switched off, where B had only its renderer disabled; either is
    // enough to keep a mesh out of the frame.
    a->gameObject().SetActive(false);
    EXPECT_EQ(Frame().Camera("Main")->InstancesOf("A"), 0);
    cam->SetEnabled(false);
    // With its one camera disabled the frame has no camera record at all, so the list is checked
    // instead of looking up "Main".
    EXPECT_TRUE(Frame().cameras.empty());
}

TEST_F(RenderSystemTest, FrustumCullingSetsTheVisibleFlag) {
    AddCamera("Main");
    MeshRenderer* front = AddMesh("Front", box, grey, Vec3(0, 0, 5));
    // The camera stands at z = -10 and looks along +z, so this box is 20 units behind it, while
    // the front one is 15 units ahead.
    MeshRenderer* behind = AddMesh("Behind", box, grey, Vec3(0, 0, -30));
    MeshRenderer* beyond = AddMesh("Beyond", box, grey, Vec3(0, 0, 2000));  // past the far plane
    const FrameRecord& f = Frame();
    EXPECT_EQ(f.Camera("Main")->InstancesOf("Front"), 1);
    EXPECT_EQ(f.Camera("Main")->InstancesOf("Behind"), 0);
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(beyond->isVisible());
    // Turning the camera around swaps them.
    render->cameras()[0]->transform().SetEulerAngles(Vec3(0, 180, 0));
    // The visible flags are renewed while a frame is drawn, so one has to run after the turn even
    // though its record is not used.
    Frame();
    EXPECT_FALSE(front->isVisible());
    EXPECT_TRUE(behind->isVisible());
}

TEST_F(RenderSystemTest, TheCullingMaskSkipsLayers) {
    Camera* cam = AddCamera("Main");
    AddMesh("Road", box, grey);
    MeshRenderer* ui = AddMesh("Marker", box, grey, Vec3(2, 0, 0));
    ui->gameObject().SetLayer(5);
    // The mask has one bit per layer, and this value keeps each of them except layer 5. The marker
    // stands beside the road box and in view, so it is the mask that hides it.
    cam->cullingMask = ~(1 << 5);
    const FrameRecord& f = Frame();
    EXPECT_EQ(f.Camera("Main")->InstancesOf("Road"), 1);
    EXPECT_EQ(f.Camera("Main")->InstancesOf("Marker"), 0);
    EXPECT_FALSE(ui->isVisible());
}

TEST_F(RenderSystemTest, RenderersSharingMeshAndMaterialBecomeOneInstancedDraw) {
    AddCamera("Main", Vec3(0, 20, -60));
    auto red = Material::Make("Red", Color(1, 0, 0, 1));
    // Lays the trees out in ten rows of ten, 3 units apart: i = 37 lands at x = 21, z = 9. The
    // whole grid must be in view for the count of 100 to hold.
    for (int i = 0; i < 100; ++i)
        AddMesh("Tree", box, grey, Vec3((i % 10) * 3.0f, 0, (i / 10) * 3.0f));
    for (int i = 0; i < 7; ++i) AddMesh("Sign", box, red, Vec3(i * 2.0f, 5, 0));
    MeshRenderer* unique = AddMesh("Unique", box, grey, Vec3(0, 8, 0));
    // Until this call the box shares mesh and material with the trees and would join their batch.
    // The frame then has three draws with 100 + 7 + 1 = 108 instances.
    unique->material()->SetColor(Color(0, 1, 0, 1));  // an instance: its own batch
    const FrameRecord& f = Frame();
    const CameraRecord* cam = f.Camera("Main");
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(cam->draws.size(), 3u);
    EXPECT_EQ(cam->InstancesOf("Tree"), 100);
    EXPECT_EQ(cam->DrawsOf("Tree").size(), 1u);
    EXPECT_EQ(cam->InstancesOf("Sign"), 7);
    EXPECT_EQ(cam->DrawsOf("Unique").size(), 1u);
    EXPECT_EQ(cam->DrawsOf("Unique")[0]->material, "Grey (Instance)");
    EXPECT_EQ(render->stats().instances, 108);
    EXPECT_EQ(render->stats().visibleRenderers, 108);
}

TEST_F(RenderSystemTest, MaterialsWithoutInstancingDrawOnePerRenderer) {
    AddCamera("Main", Vec3(0, 0, -20));
    auto solo = Material::Make("Solo", Color(1));
    // The four posts share mesh and material, which would otherwise make them one draw.
    solo->enableInstancing = false;
    for (int i = 0; i < 4; ++i) AddMesh("Post", box, solo, Vec3(i * 2.0f, 0, 0));
    EXPECT_EQ(Frame().Camera("Main")->DrawsOf("Post").size(), 4u);
}

TEST_F(RenderSystemTest, SubMeshesDrawWithTheirOwnMaterials) {
    AddCamera("Main");
    auto red = Material::Make("Red", Color(1, 0, 0, 1));
    auto blue = Material::Make("Blue", Color(0, 0, 1, 1));
    MeshRenderer* r = AddMesh("Pole", Primitives::Cylinder(), red);
    r->sharedMaterials.push_back(blue);
    auto draws = Frame().Camera("Main")->DrawsOf("Pole");
    ASSERT_EQ(draws.size(), 2u);
    // A set is compared because the order of the two sub-mesh draws does not matter here, only
    // which material goes with which sub-mesh.
    std::set<std::pair<int, std::string>> seen;
    for (auto* d : draws) seen.insert({d->subMesh, d->material});
    EXPECT_TRUE(seen.count({0, "Red"}));
    EXPECT_TRUE(seen.count({1, "Blue"}));
}

TEST_F(RenderSystemTest, AMaterialSwapShowsInTheNextFrame) {
    AddCamera("Main");
    auto off = Material::Make("LampuMati", Color(0.1f));
    auto on = Material::Make("LampuPutih", Color(1));
    MeshRenderer* lamp = AddMesh("Lampu_Depan", box, off);
    EXPECT_EQ(Frame().Camera("Main")->DrawsOf("Lampu_Depan")[0]->material, "LampuMati");
    // The shared material itself goes into the slot, so the draw is recorded under its plain name,
    // without the "(Instance)" suffix that a copy gets.
    lamp->SetMaterial(on);
    EXPECT_EQ(Frame().Camera("Main")->DrawsOf("Lampu_Depan")[0]->material, "LampuPutih");
}

TEST_F(RenderSystemTest, TransparentItemsFollowOpaqueOnesBackToFront) {
    AddCamera("Main", Vec3(0, 0, -10));
    auto glass = Material::Make("Glass", Color(1, 1, 1, 0.5f), "Unlit/Transparent");
    // Near is added before Far, so drawing in the order of creation would fail. The camera is 10
    // units from Near and 30 from Far, and blending needs the farther one down first. The two
    // share mesh and material yet must stay separate draws.
    AddMesh("Near", box, glass, Vec3(0, 0, 0));
    AddMesh("Far", box, glass, Vec3(0, 0, 20));
    AddMesh("Solid", box, grey, Vec3(3, 0, 5));
    const auto& draws = Frame().Camera("Main")->draws;
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].object, "Solid");
    EXPECT_FALSE(draws[0].transparent);
    EXPECT_EQ(draws[1].object, "Far");
    EXPECT_EQ(draws[2].object, "Near");
    EXPECT_TRUE(draws[2].transparent);
}

TEST_F(RenderSystemTest, SkyAmbientFogAndLightsReachThePass) {
    Camera* cam = AddCamera("Main");
    auto sky = Material::Make("Langit", Color(1), "Skybox/Procedural");
    RenderSettings::SetSkybox(sky);
    RenderSettings::SetAmbientLight(Color(0.2f, 0.3f, 0.4f, 1));
    RenderSettings::Get().fog = true;
    GameObject* sun = engine.CreateObject("Sun");
    sun->AddComponent<Light>()->intensity = 1.3f;
    // Creates twelve point lights and expects the pass to carry exactly kMaxPointLights. Raising
    // that constant above twelve would break the check, because there would be too few lamps to
    // fill the list.
    for (int i = 0; i < 12; ++i) {
        GameObject* p = engine.CreateObject("Lamp" + std::to_string(i));
        p->transform().SetPosition(Vec3(0, 0, i * 5.0f));
        Light* l = p->AddComponent<Light>();
        l->type = LightType::Point;
        l->range = 4;
    }
    const FrameRecord& f = Frame();
    const CameraRecord* c = f.Camera("Main");
    EXPECT_EQ(c->sky, "Langit");
    EXPECT_TRUE(c->fog);
    EXPECT_TRUE(c->hasSun);
    EXPECT_EQ(c->pointLights, LightingData::kMaxPointLights);
    // Clearing to a plain colour drops the sky from this camera's pass although the skybox is
    // still set in the global settings.
    cam->clearFlags = CameraClearFlags::SolidColor;
    EXPECT_EQ(Frame().Camera("Main")->sky, "");
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.2f, 0.3f, 0.4f, 1));
}

TEST_F(RenderSystemTest, ASunBelowTheHorizonLightsNothing) {
    AddCamera("Main");
    GameObject* sun = engine.CreateObject("Sun");
    Light* light = sun->AddComponent<Light>();
    light->intensity = 0.8f;
    struct Case {
        float pitch;  // 90 shines straight down, -90 straight up from below
        bool lit;
    };
    // A positive pitch shines downwards. At -3 degrees the light already points slightly up and
    // still counts, while at -30 it does not, so the cut-off lies somewhere between the two and
    // not exactly at the horizon.
    for (Case k : {Case{60.0f, true}, Case{0.0f, true}, Case{-3.0f, true}, Case{-30.0f, false},
                   Case{-90.0f, false}}) {
        sun->transform().SetEulerAngles(Vec3(k.pitch, 170.0f, 0.0f));
        EXPECT_EQ(Frame().Camera("Main")->hasSun, k.lit) << k.pitch;
    }
}

TEST_F(RenderSystemTest, ASpotLightReachesThePassWithItsDirectionAndCone) {
    AddCamera("Main");
    GameObject* head = engine.CreateObject("LampuDepan");
    head->transform().SetPosition(Vec3(0, 1, 5));
    head->transform().SetEulerAngles(Vec3(10, 0, 0));  // a little down the road
    Light* spot = head->AddComponent<Light>();
    spot->type = LightType::Spot;
    spot->spotAngle = 60.0f;
    spot->range = 30.0f;
    GameObject* bulb = engine.CreateObject("Bohlam");
    Light* point = bulb->AddComponent<Light>();
    point->type = LightType::Point;
    const CameraRecord* c = Frame().Camera("Main");
    ASSERT_EQ(c->lights.size(), 2u);
    // The order of the lights is not relied on; the spot is recognised by its position, and the
    // bulb stays at the origin.
    for (const PointLightData& l : c->lights) {
        if (l.position == Vec3(0, 1, 5)) {
            // spotAngle is the full width of the cone, so the pass carries the cosine of half of
            // it: 60 degrees gives cos 30, about 0.866.
            EXPECT_NEAR(l.spotCos, std::cos(glm::radians(30.0f)), 1e-6f);
            EXPECT_NEAR(glm::length(l.direction - spot->direction()), 0.0f, 1e-6f);
            // A pitch of 10 degrees gives a y of about -0.17, enough to show that the tilt arrived
            // with its sign intact.
            EXPECT_LT(l.direction.y, -0.1f);
            EXPECT_EQ(l.range, 30.0f);
        } else {
            // No cosine is below -1, so a limit under that lets each direction through and the
            // same cone test can serve both kinds of light.
            EXPECT_LT(l.spotCos, -1.0f) << "a point light shines all round";
        }
    }
}

TEST_F(RenderSystemTest, SunShadowsStartAtQualityThree) {
    Camera* cam = AddCamera("Main");
    cam->gameObject().SetTag("MainCamera");
    GameObject* sun = engine.CreateObject("Sun");
    sun->transform().SetEulerAngles(Vec3(50, 30, 0));
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;
    AddMesh("Bus", box, grey, Vec3(0, 0, 5));
    struct Case {
        int level;
        bool shadows;
    };
    // Levels 2 and 3 sit on either side of the threshold. The bus is the one mesh in the scene, so
    // the caster count is 1 with shadows and 0 without.
    for (Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{5, true}}) {
        QualitySettings::SetQualityLevel(c.level);
        const FrameRecord& f = Frame();
        EXPECT_EQ(f.shadowPass, c.shadows) << "level " << c.level;
        EXPECT_EQ(f.Camera("Main")->shadows, c.shadows) << "level " << c.level;
        EXPECT_EQ(f.shadowCasters, c.shadows ? 1 : 0) << "level " << c.level;
    }
    // At the highest level tried above, the light's own setting still decides: with no light
    // asking for shadows the pass is left out.
    sun->GetComponent<Light>()->shadows = LightShadows::None;
    QualitySettings::SetQualityLevel(5);
    EXPECT_FALSE(Frame().shadowPass);
}

TEST_F(RenderSystemTest, TheDrawDistanceOfTheQualityLevelCullsFarProps) {
    Camera* cam = AddCamera("Main", Vec3(0));
    // The far plane is moved well beyond the prop at 700, so the camera's own range cannot be what
    // culls it. That leaves the level's distance, with 700 between its two values.
    cam->farClipPlane = 5000;
    AddMesh("Prop", box, grey, Vec3(0, 0, 700));
    QualitySettings::SetQualityLevel(3);  // 900 m
    EXPECT_EQ(Frame().Camera("Main")->InstancesOf("Prop"), 1);
    QualitySettings::SetQualityLevel(1);  // 400 m
    EXPECT_EQ(Frame().Camera("Main")->InstancesOf("Prop"), 0);
}

TEST_F(RenderSystemTest, MirrorCamerasCarryTheirFlippedProjectionAndInvertedCulling) {
    Camera* mirror = AddCamera("Spion");
    mirror->targetTexture = Texture::RenderTarget(128, 64);
    Camera* seen = nullptr;
    // The callback runs during the frame, before the camera's matrices are recorded. It resets
    // them first because the flip multiplies the current projection: without the reset, a second
    // frame would flip the flipped matrix and give the plain picture back.
    mirror->onPreCull = [&](Camera& c) {
        c.ResetWorldToCameraMatrix();
        c.ResetProjectionMatrix();
        c.SetProjectionMatrix(c.projectionMatrix() * glm::scale(Mat4(1), Vec3(-1, 1, 1)));
        // Mirroring x reverses the winding of triangles on screen, so culling has to be inverted
        // too or the front faces would be the ones removed.
        c.invertCulling = true;
        seen = &c;
    };
    const FrameRecord& f = Frame();
    EXPECT_EQ(seen, mirror);
    const CameraRecord* c = f.Camera("Spion");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->invertCulling);
    Mat4 automatic = mirror->NonOverriddenProjection();
    // Scaling x by -1 on the right negates the projection's first column and leaves the second
    // alone, which is why just [0][0] changes sign.
    EXPECT_FLOAT_EQ(c->projection[0][0], -automatic[0][0]);
    EXPECT_FLOAT_EQ(c->projection[1][1], automatic[1][1]);
}

TEST_F(RenderSystemTest, ViewportRectsAreInPixelsOfTheTarget) {
    engine.input().SetScreenSize(1280, 720);
    Camera* cam = AddCamera("Main");
    // The rect holds x, y, width and height as fractions of the target. On a 1280 × 720 screen
    // that makes x and width 0.5 × 1280 = 640 and height 0.25 × 720 = 180.
    cam->rect = Vec4(0.5f, 0.0f, 0.5f, 0.25f);
    PixelRect r = Frame().Camera("Main")->viewport;
    EXPECT_EQ(r.x, 640);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 180);
    EXPECT_EQ(backend->lastFrame().width, 1280);
}

TEST_F(RenderSystemTest, LinesParticlesAndTextAreDrawnWithTheirDefaults) {
    AddCamera("Main", Vec3(0, 0, -10));
    GameObject* gps = engine.CreateObject("PathnetGPS");
    auto* line = gps->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {0, 1, 0}, {2, 0, 0}});
    line->startWidth = line->endWidth = 0.5f;
    GameObject* smoke = engine.CreateObject("Smoke");
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->Emit(5);
    GameObject* sign = engine.CreateObject("Sign");
    auto* text = sign->AddComponent<TextMesh>();
    text->text = "Kota 1";
    const FrameRecord& f = Frame();
    const CameraRecord* c = f.Camera("Main");
    auto lineDraws = c->DrawsOf("PathnetGPS");
    ASSERT_EQ(lineDraws.size(), 1u);
    EXPECT_EQ(lineDraws[0]->kind, DrawKind::Line);
    EXPECT_EQ(lineDraws[0]->triangles, 4);  // two segments
    EXPECT_EQ(lineDraws[0]->shader, "Sprites/Default");
    auto psDraws = c->DrawsOf("Smoke");
    ASSERT_EQ(psDraws.size(), 1u);
    EXPECT_EQ(psDraws[0]->kind, DrawKind::Particles);
    // This is a lower bound: five particles at two triangles each make 10, and more are allowed.
    EXPECT_GE(psDraws[0]->triangles, 10);
    auto textDraws = c->DrawsOf("Sign");
    ASSERT_EQ(textDraws.size(), 1u);
    EXPECT_EQ(textDraws[0]->shader, "Text");
    EXPECT_EQ(textDraws[0]->triangles, 2 * 5);  // "Kota 1": five glyphs with ink
}

TEST_F(RenderSystemTest, SubmittedUiIsRecordedAfterTheCameras) {
    AddCamera("Main");
    UiDrawList list;
    UiVertex a{{0, 0}, {0, 0}, Color(1)}, b{{10, 0}, {1, 0}, Color(1)},
        c{{10, 10}, {1, 1}, Color(1)}, d{{0, 10}, {0, 1}, Color(1)};
    list.AddQuad(a, b, c, d, nullptr);
    // The two quads cover the same corners but differ in texture, so they stay two commands of two
    // triangles each, and one of them counts as textured.
    list.AddQuad(a, b, c, d, std::make_shared<Texture>(2, 2), true);
    // A small system that submits the list from within the canvas stage, so the UI arrives in the
    // course of a frame. It keeps a plain pointer to the local list and the engine outlives the
    // test body, so no frame may run after the list is gone.
    struct UiStand : System {
        RenderSystem* r;
        UiDrawList* l;
        FrameStages stages() const override { return {FrameStage::RenderCanvases}; }
        void RunStage(FrameStage) override { r->SubmitUi(*l); }
    };
    auto ui = std::make_unique<UiStand>();
    ui->r = render;
    ui->l = &list;
    engine.AddSystem(std::move(ui));
    const FrameRecord& f = Frame();
    ASSERT_EQ(f.ui.size(), 1u);
    EXPECT_EQ(f.ui[0].commands, 2);
    EXPECT_EQ(f.ui[0].triangles, 4);
    EXPECT_EQ(f.ui[0].texturedCommands, 1);
    EXPECT_EQ(f.drawCalls, 2);  // nothing in the scene and no sky material: the UI's two
}

TEST_F(RenderSystemTest, HeadlessScreenshotsFailWithOneErrorLine) {
    ScopedLogCapture log;
    AddCamera("Main");
    // A frame has been drawn by the time the screenshot is asked for, so the refusal does not come
    // from there being nothing drawn yet.
    Frame();
    EXPECT_FALSE(render->Screenshot(::testing::TempDir() + "/never.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("null renderer has no picture"));
}

TEST_F(RenderSystemTest, DestroyedObjectsLeaveTheSystem) {
    AddCamera("Main");
    MeshRenderer* r = AddMesh("Gone", box, grey);
    Frame();
    EXPECT_EQ(render->renderers().size(), 1u);
    engine.Destroy(&r->gameObject());  // at the end of the next frame
    // The object still exists while this frame runs and is removed at its end, so the following
    // frame is the first without it. From here on r points to a destroyed component and must not
    // be used.
    Frame();
    const FrameRecord& f = Frame();
    EXPECT_EQ(f.Camera("Main")->InstancesOf("Gone"), 0);
    EXPECT_TRUE(render->renderers().empty());
}

}  // namespace

// Cameras (matrices and screen conversions), particles, lines, 3D text and quality levels.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TextMesh.h"

using namespace eng;
using eng::rendertest::RenderFixture;

namespace {

using CameraTest = RenderFixture;

// Checks the scene components through the numbers they produce, such as matrices, particle
// positions, mesh vertices and atlas pixels, and draws nothing to a screen. Camera and particle
// tests take their engine from the shared fixture, while the others create one when they need it.
// Meshes are asked for again after a change, because the text and line components build them from
// their current settings. Shapes are checked by winding, widths and bounds, and glyphs by looking
// for ink where their coordinates point.
TEST_F(CameraTest, TheLeftHandedWorldProjectsRightToRightAndUpToUp) {
    engine.input().SetScreenSize(1280, 720);
    Camera* cam = AddCamera("Main", Vec3(0, 0, -10));
    Vec3 centre = cam->WorldToScreenPoint(Vec3(0, 0, 0));
    EXPECT_NEAR(centre.x, 640, 1e-3f);
    EXPECT_NEAR(centre.y, 360, 1e-3f);
    // The third component is the depth in front of the camera in world units, here from z = -10 to
    // 0.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(2, 0, 0)).x, 640);
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(0, 2, 0)).y, 360);
    // Turned by yaw 90 the camera looks along +x: +z is now on its left.
    cam->transform().SetEulerAngles(Vec3(0, 90, 0));
    cam->transform().SetPosition(Vec3(-10, 0, 0));
    EXPECT_LT(cam->WorldToScreenPoint(Vec3(0, 0, 2)).x, 640);
}

TEST_F(CameraTest, ScreenRaysAndPointsRoundTrip) {
    engine.input().SetScreenSize(800, 600);
    Camera* cam = AddCamera("Main", Vec3(3, 4, -10));
    cam->transform().SetEulerAngles(Vec3(15, 20, 0));
    for (Vec3 world : {Vec3(0), Vec3(5, -2, 30), Vec3(-8, 6, 12)}) {
        Vec3 s = cam->WorldToScreenPoint(world);
        Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-2f);
        // Dropping the depth leaves a whole line of possible points, so the check is that the
        // ray's direction leads to the original one.
        Ray r = cam->ScreenPointToRay(Vec2(s));
        Vec3 toWorld = glm::normalize(world - r.origin);
        EXPECT_NEAR(glm::dot(toWorld, r.direction), 1.0f, 1e-4f);
    }
}

TEST_F(CameraTest, TargetTexturesSetTheAspectAndOverridesReplaceTheMatrices) {
    Camera* cam = AddCamera("Minimap");
    cam->targetTexture = Texture::RenderTarget(200, 100);
    // 200 / 100, taken from the texture and not from the screen.
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    Mat4 custom = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    cam->SetProjectionMatrix(custom);
    EXPECT_EQ(cam->projectionMatrix(), custom);
    cam->ResetProjectionMatrix();
    // After the reset the camera must compute its own projection again and not keep the custom
    // one.
    EXPECT_EQ(cam->projectionMatrix(), cam->NonOverriddenProjection());
    Mat4 view = glm::translate(Mat4(1), Vec3(1, 2, 3));
    cam->SetWorldToCameraMatrix(view);
    EXPECT_EQ(cam->worldToCameraMatrix(), view);
    cam->ResetWorldToCameraMatrix();
    EXPECT_NE(cam->worldToCameraMatrix(), view);
}

TEST_F(CameraTest, MainIsTheCameraTaggedMainCamera) {
    AddCamera("Minimap");
    // An untagged camera does not stand in as the main one, so callers have to expect null.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* cam = AddCamera("Driver");
    // Tagged after creation, so the lookup has to notice a tag that changes later.
    cam->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

using ParticleTest = RenderFixture;

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLife) {
    GameObject* o = engine.CreateObject("Exhaust");
    auto* ps = o->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());  // plays on awake by default
    // Adding the component has already started it, so it is stopped before its settings are
    // changed.
    ps->Stop();
    ps->emissionRate = 30;
    ps->startLifetime = 0.5f;
    ps->looping = true;
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    engine.RunSeconds(0.3f);
    // 30 per second for 0.3 s makes 9; one either way allows for how emission falls on the frame
    // boundaries.
    EXPECT_NEAR(ps->particleCount(), 9, 1);
    engine.RunSeconds(1.0f);
    // Births and deaths now balance, so the count levels off however long it runs.
    EXPECT_NEAR(ps->particleCount(), 15, 1);  // 30 per second living 0.5 s
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    // Longer than the 0.5 s lifetime, so even a particle born just before the stop has died.
    engine.RunSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
    GameObject* root = engine.CreateObject("Effect");
    GameObject* child = engine.CreateObject("Sparks");
    child->transform().SetParent(&root->transform());
    auto* a = root->AddComponent<ParticleSystem>();
    auto* b = child->AddComponent<ParticleSystem>();
    a->playOnAwake = b->playOnAwake = false;
    // Clearing playOnAwake comes too late for systems that started when they were added, so both
    // are stopped by hand.
    a->Stop();
    b->Stop();
    a->Play(true);
    EXPECT_TRUE(b->isPlaying());
    a->Stop(true, true);
    EXPECT_FALSE(b->isPlaying());
    a->Play(false);
    // Without the flag the parent starts alone, and the child stays as the earlier stop left it.
    EXPECT_FALSE(b->isPlaying());
}

TEST_F(ParticleTest, ParticlesMoveAlongTheObjectsForwardAndFall) {
    GameObject* o = engine.CreateObject("Fountain");
    o->transform().SetEulerAngles(Vec3(0, 90, 0));  // forward is +x
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->shapeAngle = 0;
    ps->startSpeed = 10;
    ps->gravityModifier = 1;
    // With no steady emission, Emit accounts for the single particle, and a cone angle of zero
    // takes the randomness out of its direction.
    ps->emissionRate = 0;
    ps->Play();
    ps->Emit(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    Vec3 p = ps->particles()[0].position;
    EXPECT_NEAR(p.x, 5.0f, 1e-3f);
    // Free fall over 0.5 s is about 1.23 m. The loose limit accepts whatever step the simulation
    // uses.
    EXPECT_LT(p.y, -1.0f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

TEST(LineRenderer, TheRibbonFacesTheViewerAndTapersFromStartToEndWidth) {
    Engine engine;
    GameObject* o = engine.CreateObject("Route");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {10, 0, 0}});
    line->startWidth = 2;
    line->endWidth = 0.5f;
    line->startColor = Color(1, 0, 0, 1);
    line->endColor = Color(0, 0, 1, 1);
    const Mesh& m = line->BuildMesh(Vec3(5, 0, -10));  // looking along +z
    // Each point of the line becomes a pair of vertices, one on either side, so the distance
    // within a pair is the width there.
    ASSERT_EQ(m.vertexCount(), 4);
    EXPECT_NEAR(glm::length(m.vertices[0] - m.vertices[1]), 2.0f, 1e-5f);
    EXPECT_NEAR(glm::length(m.vertices[2] - m.vertices[3]), 0.5f, 1e-5f);
    EXPECT_EQ(m.colors[0], Color(1, 0, 0, 1));
    EXPECT_EQ(m.colors[3], Color(0, 0, 1, 1));
    const auto& t = m.GetTriangles(0);
    for (size_t i = 0; i < t.size(); i += 3) {
        // The cross product of two edges shows which way a triangle faces; a negative z points at
        // the viewer. Reversed winding would let back-face culling hide the ribbon.
        Vec3 n = glm::cross(m.vertices[t[i + 1]] - m.vertices[t[i]],
                            m.vertices[t[i + 2]] - m.vertices[t[i]]);
        EXPECT_LT(n.z, 0.0f);  // clockwise as seen from the viewer at -z
    }
    line->SetPositionCount(3);
    // Points added by raising the count start at zero until they are set.
    EXPECT_EQ(line->GetPosition(2), Vec3(0));
    line->SetPosition(2, Vec3(20, 0, 0));
    // Three points make two segments of two triangles each.
    EXPECT_EQ(line->BuildMesh(Vec3(5, 0, -10)).triangleCount(), 4);
    EXPECT_EQ(line->GetPosition(7), Vec3(0));  // out of range reads zero
}

TEST(Font, TheDefaultFontBakesLatinOne) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    const Glyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->advance, 10.0f);
    EXPECT_GT(a->size.y, 20.0f);
    EXPECT_NE(font->glyph(0xE9), nullptr);  // é
    EXPECT_GT(font->MeasureWidth("Kota Satu"), font->MeasureWidth("Kota"));
    // The atlas has ink where the glyph is.
    a = font->glyph('A');
    const Texture& atlas = *font->atlas();
    // The middle column of an A runs through its tip and its crossbar, so it must cross ink
    // somewhere.
    int x = static_cast<int>((a->uvMin.x + a->uvMax.x) * 0.5f * atlas.width());
    float best = 0;
    // Moves down the column one texel at a time, so a thin stroke is not skipped.
    for (float v = a->uvMin.y; v < a->uvMax.y; v += 1.0f / atlas.height())
        best = std::max(best, atlas.GetPixel(x, static_cast<int>(v * atlas.height())).r);
    EXPECT_GT(best, 0.9f);
}

TEST(Font, SignsShareTheUiAtlasAndTextMeshesFollowItsGrowth) {
    auto sign = Font::Default();
    auto ui = FontAtlas::Default();
    ASSERT_TRUE(sign && ui);
    EXPECT_EQ(sign->source(), ui);
    EXPECT_EQ(sign->atlas(), ui->atlas());

    // An atlas of its own, so growing it leaves the shared one alone.
    auto own = Font::Load(Font::kDefaultPath, 48);
    ASSERT_TRUE(own);
    Engine engine;
    auto* t = engine.CreateObject("Sign")->AddComponent<TextMesh>();
    t->font = own;
    t->text = "W";
    ASSERT_EQ(t->mesh().uv.size(), 4u);
    Vec2 lo = t->mesh().uv[3], hi = t->mesh().uv[1];  // bottom-left, top-right
    int width = own->atlas()->width();
    // Bakes the printable ASCII characters at ever larger sizes until the atlas has to widen. The
    // limit of 200 ends the loop if it does not, and the check below then fails.
    for (int px = 60; own->atlas()->width() == width && px < 200; px += 10)
        for (uint32_t c = 33; c < 127; ++c) own->source()->GetGlyph(c, px);
    int grown = own->atlas()->width();
    ASSERT_GT(grown, width);

    // Growing keeps glyphs at their pixels, so the coordinates shrink by the growth.
    float k = static_cast<float>(width) / static_cast<float>(grown);
    // Asking for the mesh again is what lets the text pick up the new coordinates; nobody tells it
    // that the atlas grew.
    const auto& uv = t->mesh().uv;
    ASSERT_EQ(uv.size(), 4u);
    EXPECT_NEAR(uv[3].x, lo.x * k, 1e-6f);
    EXPECT_NEAR(uv[3].y, lo.y * k, 1e-6f);
    EXPECT_NEAR(uv[1].x, hi.x * k, 1e-6f);
    EXPECT_NEAR(uv[1].y, hi.y * k, 1e-6f);
    Vec2 mid = (uv[3] + uv[1]) * 0.5f;
    const Texture& atlas = *own->atlas();
    float best = 0;
    // The middle column of a W crosses its centre peak. Searching the pixels shows that the glyph
    // itself is there, which matching coordinates alone would not.
    for (int y = static_cast<int>(uv[3].y * atlas.height()); y < uv[1].y * atlas.height(); ++y)
        best = std::max(best, atlas.GetPixel(static_cast<int>(mid.x * atlas.width()), y).r);
    EXPECT_GT(best, 0.9f);  // ink of the W where the moved coordinates point
}

TEST(Font, DecodingToleratesBrokenUtf8AndMissingFilesLogOneError) {
    auto cps = Font::Decode("a\xC3\xA9\xFF");
    // Four bytes give three characters: C3 A9 is a single é, and FF cannot occur in UTF-8, so it
    // becomes the replacement character.
    ASSERT_EQ(cps.size(), 3u);
    EXPECT_EQ(cps[1], 0xE9u);
    EXPECT_EQ(cps[2], 0xFFFDu);
    ScopedLogCapture log;
    EXPECT_EQ(Font::Load("/no/such/font.ttf", 20), nullptr);
    // Exactly one, so a missing font is reported without flooding the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("/no/such/font.ttf"));
}

TEST(TextMesh, AnchorsPlaceTheBlockAroundTheObject) {
    Engine engine;
    GameObject* o = engine.CreateObject("Sign");
    auto* t = o->AddComponent<TextMesh>();
    t->text = "Dua\nTiga";
    t->characterSize = 2;
    t->anchor = TextAnchor::UpperLeft;
    Bounds b = t->mesh().bounds();
    // With the upper-left anchor the block extends right and down from the object, so x starts
    // near zero and y stays below it.
    EXPECT_GE(b.min.x, -0.1f);  // a glyph's bearing may reach a little left of the pen
    EXPECT_LE(b.max.y, 0.01f);
    EXPECT_GT(b.size().y, 2.0f);  // two lines of two metres
    // Three letters and four letters at two triangles each; the line break adds no quad.
    EXPECT_EQ(t->mesh().triangleCount(), 2 * 7);
    t->anchor = TextAnchor::MiddleCenter;
    b = t->mesh().bounds();
    EXPECT_NEAR(b.center().x, 0.0f, 0.1f);
    // The vertical tolerance is wider because the bounds follow the glyph quads, which need not
    // fill their lines evenly.
    EXPECT_NEAR(b.center().y, 0.0f, 0.5f);
    t->anchor = TextAnchor::LowerRight;
    b = t->mesh().bounds();
    EXPECT_LE(b.max.x, 0.1f);
    EXPECT_GE(b.min.y, -0.01f);
}

TEST(QualitySettings, SixNamedLevelsWithHighAsTheDefault) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Very Low", "Low", "Medium",
                                                                  "High", "Very High", "Ultra"}));
    Engine engine;
    auto* r = engine.AddSystem(
        std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderBackend>()));
    // Levels count from zero, so 3 is the fourth name, High.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_TRUE(QualitySettings::current().shadows);
    EXPECT_EQ(QualitySettings::targetFrameRate(), 60);
    QualitySettings::SetTargetFrameRate(30);
    // The static setter reaches the render system of the running engine, so both views show the
    // same value.
    EXPECT_EQ(r->quality().targetFrameRate, 30);
    const auto& l = QualitySettings::levels();
    // Equal neighbours are allowed, but a higher level must not see less far than the one below
    // it.
    for (size_t i = 1; i < l.size(); ++i) EXPECT_GE(l[i].drawDistance, l[i - 1].drawDistance);
    EXPECT_LT(l[0].renderScale, 1.0f);
    EXPECT_EQ(l[5].antiAliasing, 8);
}

TEST(QualitySettings, OutOfRangeLevelsAreClampedWithAWarning) {
    Engine engine;
    engine.AddSystem(std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderBackend>()));
    // Capture begins after the set-up, so the count below covers the two calls alone.
    ScopedLogCapture log;
    QualitySettings::SetQualityLevel(9);
    // Too high ends at the last level and too low at the first, so a stored setting that is out of
    // range still gives a usable level.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    QualitySettings::SetQualityLevel(-2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("quality level 9 does not exist"));
}

}  // namespace

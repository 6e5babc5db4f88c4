// The real window under Xvfb with Mesa's software renderer: a scene with terrain, a lit box, a
// line, a sky and a hand-built UI panel, checked on its screenshot; a synthesised mouse click;
// a mirror camera; and the same picture from an OpenGL ES context.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Terrain.h"

using namespace eng;

namespace {

// Channels are held as int, so a difference such as 26 - 51 can go negative before std::abs and
// the values print as numbers.
struct Pixel {
    int r, g, b;
};

// x and y count from the bottom-left corner, so the sky is read at large y and the ground at small
// y. There is no range check here: the caller must pass a point inside the image.
Pixel PixelAt(const Image& img, int x, int y) {
    return {static_cast<int>(img.At(x, y, 0)), static_cast<int>(img.At(x, y, 1)),
            static_cast<int>(img.At(x, y, 2))};
}

::testing::AssertionResult Near(const Pixel& got, const Pixel& want, int tolerance) {
    // The tolerance applies to each channel on its own and is inclusive: a wanted 230 within 6
    // accepts 224 to 236.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both colours when it
    // fails.
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ") within " << tolerance;
}

/// Draws a hand-built UI list in the UI's place in the frame (after the cameras).
class HandUi : public System {
  public:
    // Holds a reference to the render system, so the fixture has to add that system to the engine
    // before this one.
    explicit HandUi(RenderSystem& r) : render_(r) {}
    FrameStages stages() const override { return {FrameStage::RenderCanvases}; }
    // The list is submitted anew in each frame and not cleared here, so a panel added once shows
    // in every later frame until the test changes it.
    void RunStage(FrameStage) override { render_.SubmitUi(list); }
    UiDrawList list;

  private:
    RenderSystem& render_;
};

// Each test calls Open itself instead of getting a window from SetUp, because the kind of context
// is a parameter and one test opens two windows in turn.
class WindowTest : public ::testing::Test {
  protected:
    // The order is fixed: the platform must have started before it can create the backend, the
    // render system takes that backend over, and HandUi needs the render system. A failed ASSERT
    // leaves just this function, not the test that called it, so a caller that must stop has to
    // ask HasFatalFailure.
    void Open(bool gles = false) {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr)
            << "window tests need a display: run them under xvfb-run";
        EngineConfig config;
        config.headless = false;
        engine = std::make_unique<Engine>(config);
        PlatformOptions o;
        o.headless = false;
        o.window.title = gles ? "Trayek window test (ES)" : "Trayek window test";
        // With vsync off here and pacing off below, frames are not held to the display's or the
        // wall clock's rate, and tests run as fast as they can draw.
        o.window.vsync = false;
        o.window.gles = gles;
        platform = engine->AddSystem(std::make_unique<PlatformSystem>(*engine, o));
        ASSERT_TRUE(platform->Start());
        platform->pacing = false;
        auto backend = platform->CreateRenderBackend();
        ASSERT_NE(backend, nullptr);
        render = engine->AddSystem(std::make_unique<RenderSystem>(*engine, std::move(backend)));
        ui = engine->AddSystem(std::make_unique<HandUi>(*render));
        // No size is asked for above, yet the tests read fixed pixels such as (1200, 700), so a
        // window of another size must stop the test here.
        ASSERT_EQ(engine->input().screenWidth(), 1280);
        ASSERT_EQ(engine->input().screenHeight(), 720);
    }
    void Step(int frames = 1) {
        // Game time advances by a fixed 1/60 s per frame whatever the real time taken, which keeps
        // pictures repeatable.
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    // Takes the size from the input state at the time of the call, so after a resize it reads the
    // whole new window.
    Image Read() {
        Image img;
        img.width = engine->input().screenWidth();
        img.height = engine->input().screenHeight();
        EXPECT_TRUE(render->ReadPixels(0, 0, img.width, img.height, img.rgba));
        return img;
    }
    // The mesh and the material are shared pointers: two boxes given the same mesh show the same
    // later edits to it.
    GameObject* Box(const std::string& name, const Vec3& at, const std::shared_ptr<Material>& m,
                    const std::shared_ptr<Mesh>& mesh) {
        GameObject* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<MeshFilter>()->sharedMesh = mesh;
        o->AddComponent<MeshRenderer>()->sharedMaterials = {m};
        return o;
    }

    // The engine goes first so that errors logged while it shuts down are counted too. Resetting
    // it again is harmless when a test has already done so.
    void TearDown() override {
        engine.reset();
        EXPECT_EQ(log.Count(LogLevel::Error), 0)
            << "the GL backend or the platform reported errors";
    }

    // Declared before the engine, so it is built earlier and destroyed later, and it captures the
    // log over the engine's whole life.
    ScopedLogCapture log;
    std::unique_ptr<Engine> engine;
    // These three point at systems the engine owns. They dangle after engine.reset() until the
    // next Open sets them again.
    PlatformSystem* platform = nullptr;
    RenderSystem* render = nullptr;
    HandUi* ui = nullptr;
};

/// The world of the screenshot test: hills, a red box in the sun, a yellow line, the sky.
struct World {
    // Plain pointers to objects of the engine given to BuildWorld, to be used just while that
    // engine lives.
    Camera* camera;
    Light* sun;
    GameObject* box;
    LineRenderer* line;
};

// Places everything around a camera that stands at (0, 10, 0) and looks along +z, tilted 8 degrees
// down. The tests' fixed sample pixels and projected points depend on this layout, so moving an
// object here can break several of them.
World BuildWorld(Engine& engine) {
    auto sky = Material::Make("Langit", Color(1), "Skybox/Procedural");
    sky->SetColor("_SkyTint", Color(0.15f, 0.35f, 0.85f, 1));
    sky->SetColor("_HorizonColor", Color(0.55f, 0.7f, 0.95f, 1));
    sky->SetColor("_CloudColor", Color(1, 1, 1, 0));  // a clear sky keeps the test's colours plain
    sky->SetFloat("_Exposure", 1.0f);
    RenderSettings::SetSkybox(sky);
    // The red check in the screenshot test has this 0.35 in its threshold, so the two must change
    // together.
    RenderSettings::SetAmbientLight(Color(0.35f, 0.35f, 0.38f, 1));

    GameObject* sun = engine.CreateObject("Sun");
    sun->transform().SetEulerAngles(Vec3(50, -30, 0));
    Light* light = sun->AddComponent<Light>();
    light->intensity = 1.0f;
    light->shadows = LightShadows::Soft;

    auto data = std::make_shared<TerrainData>();
    data->SetName("Hills");
    data->size = Vec3(400, 20, 400);
    // 129 samples a side make 128 cells, each 400 / 128 = 3.125 m wide.
    const int n = 129;
    data->SetHeightmapResolution(n);
    std::vector<float> h(static_cast<size_t>(n) * n);
    // Rows run along z, x fastest. The values lie between 0.05 and 0.15, and as fractions of the
    // 20 m height they give hills 1 to 3 m high, which stay below the camera and do not bury the
    // box, whose underside is at 6 - 3 = 3 m.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z) * n + x] =
                0.1f + 0.05f * std::sin(x * 0.15f) * std::cos(z * 0.1f);
    data->SetHeights(std::move(h));
    data->layers[0].tint = Color(0.25f, 0.65f, 0.2f, 1);
    data->layers[1].tint = Color(0.5f, 0.4f, 0.3f, 1);
    // A 4 x 4 map with the full weight on the first layer in all 16 cells: the ground is plain
    // green, as the ground checks expect, and the second layer's brown does not show.
    data->SetAlphamaps(4, std::vector<Vec4>(16, Vec4(1, 0, 0, 0)));
    GameObject* ground = engine.CreateObject("Terrain");
    // The terrain extends from its corner, so this offset centres it on x = 0 and lets it run from
    // z = -50, behind the camera, to z = 350.
    ground->transform().SetPosition(Vec3(-200, 0, -50));
    ground->AddComponent<Terrain>()->terrainData = data;

    auto red = Material::Make("Bus", Color(0.9f, 0.12f, 0.1f, 1));
    GameObject* box = engine.CreateObject("Box");
    // The turn of 35 degrees brings two sides into the camera's view, which the comparison of
    // their lighting needs.
    box->transform().SetPosition(Vec3(6, 6, 40));
    box->transform().SetEulerAngles(Vec3(0, 35, 0));
    box->AddComponent<MeshFilter>()->sharedMesh = Primitives::Box(Vec3(6));
    box->AddComponent<MeshRenderer>()->sharedMaterials = {red};

    GameObject* route = engine.CreateObject("PathnetGPS");
    auto* line = route->AddComponent<LineRenderer>();
    // The line ends at x = 0, to the left of the box, so it does not cover the points sampled on
    // the box. Its first segment has its middle at x = -8, where the test reads the yellow.
    line->SetPositions({{-12, 6, 30}, {-4, 6, 30}, {0, 6, 30}});
    line->startWidth = line->endWidth = 1.0f;
    line->SetSharedMaterial(Material::Make("Route", Color(1, 0.9f, 0, 1), "Unlit/Color"));

    GameObject* camObj = engine.CreateObject("MainCamera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition(Vec3(0, 10, 0));
    camObj->transform().SetEulerAngles(Vec3(8, 0, 0));
    Camera* cam = camObj->AddComponent<Camera>();
    cam->farClipPlane = 2000;
    return {cam, light, box, line};
}

// Coordinates are screen pixels from the bottom-left corner. Quads added later are drawn over
// earlier ones, so the panel comes first, then the button, then the text. The pen is where the
// first glyph starts.
void AddPanel(UiDrawList& list, std::shared_ptr<Font> font, const std::string& text, Vec2 pen) {
    auto rect = [&](Vec2 lo, Vec2 hi, Color c) {
        list.AddQuad({{lo.x, lo.y}, {0, 0}, c}, {{hi.x, lo.y}, {1, 0}, c},
                     {{hi.x, hi.y}, {1, 1}, c}, {{lo.x, hi.y}, {0, 1}, c}, nullptr);
    };
    rect({20, 480}, {520, 700}, Color(0.1f, 0.2f, 0.5f, 1));   // panel
    rect({300, 500}, {500, 560}, Color(1.0f, 0.6f, 0.0f, 1));  // button
    for (uint32_t cp : Font::Decode(text)) {
        const Glyph* g = font->glyph(cp);
        // A character the font lacks is skipped and does not move the pen, so its neighbours close
        // up.
        if (!g) continue;
        Vec2 lo = pen + g->offset, hi = lo + g->size;
        Color white(1);
        list.AddQuad({lo, g->uvMin, white}, {{hi.x, lo.y}, {g->uvMax.x, g->uvMin.y}, white},
                     {hi, g->uvMax, white}, {{lo.x, hi.y}, {g->uvMin.x, g->uvMax.y}, white},
                     font->atlas(), true);
        pen.x += g->advance;
    }
}

TEST_F(WindowTest, RendersTheSceneAndTheUiAndSavesACheckedScreenshot) {
    Open();
    World w = BuildWorld(*engine);
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    AddPanel(ui->list, font, "Trayek", Vec2(40, 610));
    Step(3);
    std::string path = ::testing::TempDir() + "/trayek_window.png";
    // The picture goes out to a PNG file and back in, so the checks below also cover the saving
    // and would notice an image stored upside down.
    ASSERT_TRUE(render->Screenshot(path));
    Image img;
    ASSERT_TRUE(LoadPng(path, img));
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // Sky at the top right: blue over red and green.
    Pixel sky = PixelAt(img, 1200, 700);
    EXPECT_GT(sky.b, 150) << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(sky.b, sky.r + 40);
    // Terrain at the bottom: green over red and blue.
    Pixel ground = PixelAt(img, 900, 40);
    EXPECT_GT(ground.g, ground.r + 20) << ground.r << " " << ground.g << " " << ground.b;
    EXPECT_GT(ground.g, ground.b + 20);
    // The box, where the camera projects its centre: red, lit (brighter than the ambient alone).
    Vec3 c = w.camera->WorldToScreenPoint(w.box->transform().position());
    // The centre lies inside the box, but the pixel there shows the nearest surface on the same
    // line of sight, which is one of the box's sides.
    Pixel box = PixelAt(img, static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(box.r, 2 * box.g) << box.r << " " << box.g << " " << box.b;
    // Ambient light alone gives a red of 0.9 * 0.35 * 255, about 80. The bound is thus 100, which
    // needs sunlight on top.
    EXPECT_GT(box.r, static_cast<int>(0.9f * 0.35f * 255) + 20);
    // The box's two visible sides face the sun differently, so they are lit differently.
    Vec3 left = w.camera->WorldToScreenPoint(
        w.box->transform().TransformPoint(Vec3(-0.5f, 0, -3.2f) * 0.9f));
    // Half the box is 3 m, and 3.2 * 0.9 = 2.88 puts each point just beneath the surface of its
    // side, so its projection falls on that side and not past an edge.
    Vec3 right = w.camera->WorldToScreenPoint(
        w.box->transform().TransformPoint(Vec3(3.2f, 0, -0.5f) * 0.9f));
    Pixel sideA = PixelAt(img, static_cast<int>(left.x), static_cast<int>(left.y));
    Pixel sideB = PixelAt(img, static_cast<int>(right.x), static_cast<int>(right.y));
    EXPECT_GT(std::abs(sideA.r - sideB.r), 10) << sideA.r << " vs " << sideB.r;
    // The line, unlit yellow.
    Vec3 lp = w.camera->WorldToScreenPoint(Vec3(-8, 6, 30));
    // An unlit colour reaches the screen as it is: 0.9 * 255 = 229.5, rounded to 230.
    EXPECT_TRUE(
        Near(PixelAt(img, static_cast<int>(lp.x), static_cast<int>(lp.y)), {255, 230, 0}, 6));
    // The panel and the button in their exact colours.
    EXPECT_TRUE(Near(PixelAt(img, 100, 500), {26, 51, 128}, 2));
    // The middle of the button, which also shows that it was drawn over the panel: 0.6 * 255 =
    // 153.
    EXPECT_TRUE(Near(PixelAt(img, 400, 530), {255, 153, 0}, 2));
    // The text: white ink on the panel where the word is, none left of it.
    int ink = 0, inkLeft = 0;
    for (int y = 600; y < 680; ++y) {
        // Both red and blue must be high, which rules out the panel at (26, 51, 128). The button
        // cannot count either, as it ends at y = 560, below this band.
        for (int x = 40; x < 280; ++x)
            ink += PixelAt(img, x, y).r > 200 && PixelAt(img, x, y).b > 200;
        // Red alone is enough here: these columns lie on the panel, which starts at x = 20 and has
        // a red of 26.
        for (int x = 22; x < 36; ++x) inkLeft += PixelAt(img, x, y).r > 200;
    }
    EXPECT_GT(ink, 400);
    EXPECT_EQ(inkLeft, 0);
    EXPECT_TRUE(w.box->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_GT(render->stats().drawCalls, 3);
    // Set the variable to keep the picture and look at it; otherwise the test cleans up after
    // itself.
    if (!std::getenv("TRAYEK_KEEP_SCREENSHOT")) std::filesystem::remove(path);
}

// Records what the game sees of the input during a frame's Update (edges last one frame).
class InputProbe : public Component {
  public:
    bool mouseDown = false, mouseUp = false, mouseHeld = false, keyDown = false;
    Vec2 mouse{0};
    std::vector<Touch> touches;
    // Copies the state during the frame, because the test looks at it after Step has returned,
    // when an edge could no longer be asked for reliably.
    void Update() override {
        const InputState& in = gameObject().engine().input();
        mouseDown = in.GetMouseButtonDown(0);
        mouseUp = in.GetMouseButtonUp(0);
        mouseHeld = in.GetMouseButton(0);
        // 99 is the code of 'c', the key the test pushes.
        keyDown = in.GetKeyDown(99);
        mouse = in.mousePosition();
        touches = in.touches();
    }
};

TEST_F(WindowTest, ASynthesisedMouseClickArrivesAtItsPixel) {
    Open();
    auto* probe = GameObject::Create("Probe")->AddComponent<InputProbe>();
    // One frame without events first, so that the probe is already running when the click comes.
    Step();
    PlatformEvent move;
    move.type = PlatformEventType::MouseMove;
    move.position = Vec2(300, 200);  // window points, origin top-left
    ASSERT_TRUE(platform->PushEvent(move));
    PlatformEvent down = move;
    down.type = PlatformEventType::MouseDown;
    ASSERT_TRUE(platform->PushEvent(down));
    Step();
    EXPECT_TRUE(probe->mouseDown);
    // Events count y from the top and the game counts it from the bottom: 720 - 200 = 520.
    EXPECT_EQ(probe->mouse, Vec2(300, 720 - 200));
    // The mouse button also reaches the game as a single touch, which begins in the same frame and
    // at the same pixel as the click.
    ASSERT_EQ(probe->touches.size(), 1u);
    EXPECT_EQ(probe->touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(probe->touches[0].position, Vec2(300, 520));
    PlatformEvent up = move;
    up.type = PlatformEventType::MouseUp;
    ASSERT_TRUE(platform->PushEvent(up));
    Step();
    EXPECT_TRUE(probe->mouseUp);
    EXPECT_FALSE(probe->mouseHeld);
    PlatformEvent key;
    key.type = PlatformEventType::KeyDown;
    key.code = 'c';
    ASSERT_TRUE(platform->PushEvent(key));
    Step();
    EXPECT_TRUE(probe->keyDown);
    Step();
    EXPECT_FALSE(probe->keyDown);  // an edge lasts one frame
}

TEST_F(WindowTest, AMirrorCameraShowsTheWorldFlippedLeftToRight) {
    Open();
    // Boxes whose near face is lit by their colour and whose far face is black: a mirror that did
    // not turn the culling around would show the black insides.
    auto mesh = Primitives::Box(Vec3(3));
    // Six faces with four corners of their own make 24 vertices. White leaves the material's
    // colour unchanged, while black on the far face turns it black under either material.
    mesh->colors.assign(24, Color(1));
    for (int k = 16; k < 20; ++k)
        mesh->colors[static_cast<size_t>(k)] = Color(0, 0, 0, 1);  // +z, the far face
    mesh->MarkChanged();
    Box("Left", Vec3(-3, 0, 10), Material::Make("Red", Color(1, 0, 0, 1), "Unlit/Color"), mesh);
    Box("Right", Vec3(3, 0, 10), Material::Make("Blue", Color(0, 0, 1, 1), "Unlit/Color"), mesh);
    // Each camera draws into a texture of its own, so the three pictures come from the same
    // frames. The green background matches neither box nor the black insides, so a missing box
    // cannot pass for a drawn one.
    auto makeCamera = [&](const std::string& name, bool mirrored, bool invert) {
        GameObject* o = engine->CreateObject(name);
        Camera* cam = o->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0, 1, 0, 1);
        cam->targetTexture = Texture::RenderTarget(160, 120);
        cam->targetTexture->SetName(name);
        if (mirrored)
            cam->onPreCull = [invert](Camera& c) {
                // The hook runs in every frame, so it must start from the camera's own matrices.
                // Without the reset the second frame would flip the flipped projection back to
                // normal.
                c.ResetWorldToCameraMatrix();
                c.ResetProjectionMatrix();
                // The scale stands on the right, so it negates x in view space before the
                // projection. That also reverses the winding of every triangle, which
                // invertCulling has to make up for.
                c.SetProjectionMatrix(c.projectionMatrix() * glm::scale(Mat4(1), Vec3(-1, 1, 1)));
                c.invertCulling = invert;
            };
        return cam;
    };
    Camera* plain = makeCamera("Plain", false, false);
    Camera* mirror = makeCamera("Spion", true, true);
    // The counterexample: flipped but with the usual culling, it drops the near faces and shows
    // the far ones from inside.
    Camera* wrong = makeCamera("NoInvert", true, false);
    Step(2);
    auto read = [&](Camera* c) {
        Image img;
        img.width = 160;
        img.height = 120;
        EXPECT_TRUE(render->ReadTexture(*c->targetTexture, img.rgba));
        return img;
    };
    Image a = read(plain), b = read(mirror), bad = read(wrong);
    Vec3 leftBox = plain->WorldToScreenPoint(Vec3(-3, 0, 10));
    int lx = static_cast<int>(leftBox.x), ly = static_cast<int>(leftBox.y);
    EXPECT_TRUE(Near(PixelAt(a, lx, ly), {255, 0, 0}, 1));
    // Columns run from 0 to 159, so the mirror image of column x is 159 - x.
    EXPECT_TRUE(Near(PixelAt(a, 159 - lx, ly), {0, 0, 255}, 1));
    EXPECT_TRUE(Near(PixelAt(b, lx, ly), {0, 0, 255}, 1));
    EXPECT_TRUE(Near(PixelAt(b, 159 - lx, ly), {255, 0, 0}, 1));
    EXPECT_TRUE(Near(PixelAt(bad, lx, ly), {0, 0, 0}, 1));  // the far face's inside
    int mismatched = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            // Edges may round differently in the two pictures, so a pixel counts just when its
            // three differences add up to more than 30, and up to 95 such pixels of 19200 are
            // accepted.
            Pixel p = PixelAt(a, x, y), q = PixelAt(b, 159 - x, y);
            mismatched += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
        }
    EXPECT_LT(mismatched, 160 * 120 / 200) << "the mirror is not the picture flipped";
}

TEST_F(WindowTest, AnOpenGlEsContextDrawsTheSamePicture) {
    // Draws the world in a new window and returns the pixels in main memory, so that the first
    // engine and its context are gone before the second is opened.
    auto draw = [&](bool gles) {
        Open(gles);
        // A failed ASSERT inside Open does not leave this lambda, and going on would use systems
        // that were not created.
        if (HasFatalFailure()) return Image{};
        QualitySettings::SetQualityLevel(2);  // no shadows, no multisampling: an exact comparison
        World w = BuildWorld(*engine);
        (void)w;
        Step(2);
        Image img = Read();
        engine.reset();
        return img;
    };
    Image core = draw(false);
    ASSERT_FALSE(HasFatalFailure());
    Image es = draw(true);
    ASSERT_FALSE(HasFatalFailure());
    // The loop below indexes both pictures with one counter, so their sizes must agree first.
    ASSERT_EQ(core.rgba.size(), es.rgba.size());
    int differ = 0;
    // Four bytes a pixel, with alpha left out. The sum is formed before the comparison, so a pixel
    // counts once when its three differences together exceed 12.
    for (size_t i = 0; i < core.rgba.size(); i += 4)
        differ += std::abs(core.rgba[i] - es.rgba[i]) +
                      std::abs(core.rgba[i + 1] - es.rgba[i + 1]) +
                      std::abs(core.rgba[i + 2] - es.rgba[i + 2]) >
                  12;
    // 1280 * 720 / 1000 gives 921 in whole numbers, the count that must not be reached.
    EXPECT_LT(differ, static_cast<int>(core.rgba.size() / 4 / 1000)) << differ << " pixels differ";
}

}  // namespace

namespace {

TEST_F(WindowTest, EmissionSheetsShowTheFrameTheirScaleAndOffsetPick) {
    Open();
    // The scene gets no light object either, so emission is all that can colour the quad.
    RenderSettings::SetAmbientLight(Color(0, 0, 0, 1));
    // A two-frame strip, red then blue, on an otherwise black lit material: the picture is the
    // emission alone, so each offset must show one frame's colour.
    auto sheet = std::make_shared<Texture>(2, 1);
    sheet->SetPixel(0, 0, Color(1, 0, 0, 1));
    sheet->SetPixel(1, 0, Color(0, 0, 1, 1));
    // Nearest filtering without mipmaps keeps the two texels apart; blending would mix red into
    // blue.
    sheet->filter = TextureFilter::Nearest;
    sheet->mipmaps = false;
    sheet->MarkChanged();
    auto lamp = Material::Make("LampuStroboOn", Color(0, 0, 0, 1));
    lamp->SetTexture("_EmissionMap", sheet);
    lamp->SetColor("_EmissionColor", Color(1));  // white: the sheet as it is
    // A quad 4 m wide at 5 m in front of the camera covers the middle of the window, where the
    // pixel is read.
    Box("Strobo", Vec3(0, 0, 5), lamp, Primitives::Quad(4, 4));
    GameObject* camObj = engine->CreateObject("Cam");
    Camera* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    // The first two numbers scale the texture coordinates and the last two shift them. At the
    // middle of the quad u = 0.5 becomes 0.25, in the red texel; with the offset of 0.5 below it
    // becomes 0.75, in the blue one.
    lamp->SetVector("_EmissionMapScaleOffset", Vec4(0.5f, 1, 0, 0));
    Step();
    EXPECT_TRUE(Near(PixelAt(Read(), 640, 360), {255, 0, 0}, 2));
    lamp->SetVector("_EmissionMapScaleOffset", Vec4(0.5f, 1, 0.5f, 0));
    Step();
    EXPECT_TRUE(Near(PixelAt(Read(), 640, 360), {0, 0, 255}, 2));
    lamp->SetColor("_EmissionColor",
                   Color(0, 1, 0, 1));  // a green pass tints the blue frame to black
    // The tint multiplies channel by channel: (0, 1, 0) times (0, 0, 1) leaves nothing.
    Step();
    EXPECT_TRUE(Near(PixelAt(Read(), 640, 360), {0, 0, 0}, 2));
}

TEST_F(WindowTest, AResizedWindowIsDrawnAtItsNewSize) {
    Open();
    World w = BuildWorld(*engine);
    (void)w;
    Step();
    PlatformEvent resize;
    resize.type = PlatformEventType::Resize;
    resize.size = Vec2(960, 540);
    ASSERT_TRUE(platform->PushEvent(resize));
    // A window system may carry out a resize some time after the request, so frames go on with
    // short sleeps until the new width arrives, for at most 60 rounds.
    for (int i = 0; i < 60 && engine->input().screenWidth() != 960; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(engine->input().screenWidth(), 960);
    ASSERT_EQ(engine->input().screenHeight(), 540);
    // One more frame, so that the picture read below was drawn entirely after the new size was
    // known.
    Step();
    Image img = Read();
    EXPECT_EQ(img.width, 960);
    // Sampled close to the new top edge, where a picture still laid out for 1280 x 720 would not
    // match.
    Pixel sky = PixelAt(img, 900, 530);
    EXPECT_GT(sky.b, sky.r + 40);
    Pixel ground = PixelAt(img, 480, 20);
    EXPECT_GT(ground.g, ground.r + 20);
    EXPECT_EQ(w.camera->pixelWidth(), 960);
}

}  // namespace

namespace {

TEST_F(WindowTest, EveryQualityLevelFillsTheWindow) {
    Open();
    World w = BuildWorld(*engine);
    // Computed once, since neither the camera, the box nor the window's size changes between the
    // levels.
    Vec3 boxAt = w.camera->WorldToScreenPoint(w.box->transform().position());
    for (int level = 0; level < 6; ++level) {
        QualitySettings::SetQualityLevel(level);
        Step(2);
        Image img = Read();
        SCOPED_TRACE("quality " + QualitySettings::names()[static_cast<size_t>(level)]);
        // The sky and the ground are read ten pixels from the right-hand corners, which a picture
        // that covers just part of the window would leave unfilled.
        Pixel sky = PixelAt(img, 1270, 710), ground = PixelAt(img, 1270, 10),
              box = PixelAt(img, int(boxAt.x), int(boxAt.y));
        EXPECT_GT(sky.b, sky.r + 40);
        EXPECT_GT(ground.g, ground.r + 20);
        EXPECT_GT(box.r, 2 * box.g);
        // Works both ways: a level with shadows must have drawn casters, and a level without them
        // must have drawn none.
        EXPECT_EQ(render->stats().shadowCasters > 0,
                  QualitySettings::levels()[static_cast<size_t>(level)].shadows);
    }
}

TEST_F(WindowTest, HighQualityShadowsFallBesideTheBoxAndNowhereElse) {
    Open();
    World w = BuildWorld(*engine);
    // Changes just the level and the sun's shadows, so two shots at one level differ by the
    // shadows alone.
    auto shot = [&](int level, LightShadows shadows) {
        QualitySettings::SetQualityLevel(level);
        w.sun->shadows = shadows;
        Step(2);
        return Read();
    };
    Vec3 box = w.camera->WorldToScreenPoint(w.box->transform().position());
    // High, Very High and Ultra filter the map 2 x 2, 3 x 3 and 3 x 3 taps wide; each is set
    // against its own picture without shadows, which shares its multisampled edges.
    for (int level = 3; level < 6; ++level) {
        SCOPED_TRACE("quality " + QualitySettings::names()[static_cast<size_t>(level)]);
        Image lit = shot(level, LightShadows::None);
        Image shadowed = shot(level, LightShadows::Soft);
        int darker = 0, darkerFarAway = 0;
        for (int y = 0; y < lit.height; ++y)
            for (int x = 0; x < lit.width; ++x) {
                Pixel a = PixelAt(lit, x, y), b = PixelAt(shadowed, x, y);
                // A pixel counts as shadowed when it has lost more than a fifth of its brightness:
                // one with a sum of 300 must fall below 240.
                if (b.r + b.g + b.b >= 0.8 * (a.r + a.g + a.b)) continue;
                ++darker;
                // The box is 6 m across, 40 m away: its shadow stays within a few of its widths.
                darkerFarAway += std::hypot(x - box.x, y - box.y) > 300.0;
            }
        EXPECT_GT(darker, 500) << "the box casts no shadow";
        EXPECT_EQ(darkerFarAway, 0) << "the ground shadows itself (acne)";
    }
}

TEST_F(WindowTest, APointLightBrightensWhatIsNearItAndLeavesNoTraceWhenOff) {
    Open();
    World w = BuildWorld(*engine);
    // The last check of this test compares whole pictures byte by byte.
    QualitySettings::SetQualityLevel(2);  // no shadows, no multisampling: an exact comparison
    Step(2);
    Image before = Read();
    GameObject* lamp = engine->CreateObject("Lampu");
    // The hills reach 3 m at most, so the lamp hangs above them. The box's centre is sqrt(36 + 4 +
    // 49), about 9.4 m away, well within the range of 14 m.
    lamp->transform().SetPosition(Vec3(0, 4, 33));  // over the ground, in front of the box
    Light* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->range = 14.0f;
    light->intensity = 2.0f;
    Step(2);
    Image lit = Read();
    auto sum = [](const Pixel& c) { return c.r + c.g + c.b; };
    // Brightness at the pixel where a world point projects; the point must lie in the camera's
    // view, as the pixel is read without a check.
    auto at = [&](const Image& img, const Vec3& world) {
        Vec3 p = w.camera->WorldToScreenPoint(world);
        return sum(PixelAt(img, int(p.x), int(p.y)));
    };
    const Vec3 groundBelow(0, 1.5f, 33), boxFace = w.box->transform().position();
    // The ground is drawn by the terrain program, the box by the lit one.
    EXPECT_GT(at(lit, groundBelow), at(before, groundBelow) + 60) << "the ground stays dark";
    EXPECT_GT(at(lit, boxFace), at(before, boxFace) + 60) << "the box stays dark";
    // Equality and not a tolerance: ground out of range must get exactly nothing from the lamp.
    EXPECT_EQ(sum(PixelAt(lit, 1270, 10)), sum(PixelAt(before, 1270, 10)))
        << "ground far beyond the light's range is lit";
    light->intensity = 0.0f;  // switched off: the pass has no point lights again
    Step(2);
    Image after = Read();
    int changed = 0;
    // Compares every byte, alpha included, so even a difference of one step in one channel fails
    // the test.
    for (size_t i = 0; i < after.rgba.size(); ++i) changed += after.rgba[i] != before.rgba[i];
    EXPECT_EQ(changed, 0);
}

TEST_F(WindowTest, TheFullscreenKeySwitchesFullscreen) {
    Open();
    ASSERT_FALSE(platform->window()->fullscreen());
    PlatformEvent f11;
    f11.type = PlatformEventType::KeyDown;
    f11.code = key::F11;
    ASSERT_TRUE(platform->PushEvent(f11));
    Step();
    EXPECT_TRUE(platform->window()->fullscreen());
    // The key is released before it is pressed again, which makes the second press a new one. Both
    // events arrive in the same frame, and the window must still switch back.
    f11.type = PlatformEventType::KeyUp;
    platform->PushEvent(f11);
    f11.type = PlatformEventType::KeyDown;
    platform->PushEvent(f11);
    Step();
    EXPECT_FALSE(platform->window()->fullscreen());
}

}  // namespace

namespace {

TEST_F(WindowTest, ThePaceAndSwapIntervalAskedForAtStartReachTheQualitySettings) {
    Open();
    // Sets the rate on the pacer itself, as a start option would; the next frame has to carry it
    // over to the quality settings.
    platform->pacer().SetTargetFrameRate(45);
    Step();
    EXPECT_EQ(render->quality().targetFrameRate, 45);
    // Compared with the interval the window reports, because a driver need not grant the one that
    // was asked for.
    EXPECT_EQ(render->quality().vSyncCount, platform->window()->swapInterval());
    QualitySettings::SetTargetFrameRate(30);  // the game's own setting wins from here on
    // Open switched pacing off. From here the value travels the other way, from the quality
    // settings to the pacer.
    platform->pacing = true;
    Step();
    EXPECT_EQ(platform->pacer().targetFrameRate(), 30);
}

}  // namespace

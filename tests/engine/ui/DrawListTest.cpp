// What the UI hands the renderer: colours with canvas-group alpha, drawing order across canvases
// and within a tree, textures and uvs, and the hand-over to the render system.
#include <algorithm>
#include <functional>

#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using uitest::UiTest;

namespace {

// Builds small canvases and checks the vertices, indices and commands that the UI system makes
// from them. The fixture adds one canvas to the UI test base; tests hang graphics on it, then
// either call BuildDrawList() or step a frame and read drawList(). A plain quad is four vertices
// and six indices, and quads appear in drawing order, so many checks find a graphic by its place
// in the list. One test follows the list into a null render backend, and the last works without
// the fixture to control when the UI system is created.
class DrawListTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // Alpha of the first vertex drawn for the image's object, or -1 when it drew nothing.
    float DrawnAlpha(const UiImage* image) {
        // The list is built anew on each call, so changes made just before are included. The
        // graphic is recognised by its first corner, within a thousandth of a pixel, so two
        // graphics sharing that corner would be confused: the earlier one in the list would
        // answer.
        const UiDrawList& list = ui->BuildDrawList();
        Vec2 p = image->rectTransform().GetWorldCorners()[0];
        for (const UiVertex& v : list.vertices)
            if (glm::length(v.position - p) < 1e-3f) return v.color.a;
        return -1.0f;
    }
    Canvas* canvas = nullptr;
};

// The effective alpha is the graphic's own colour alpha times that of each group above it, until a
// group that ignores its parents ends the climb.
TEST_F(DrawListTest, CanvasGroupAlphaMultipliesDownTheTree) {
    auto* panel = MakeBox<CanvasGroup>("Panel", &canvas->gameObject(), {640, 360}, {400, 400});
    auto* inner = MakeElement<CanvasGroup>("Inner", &panel->gameObject(), {0, 0}, {1, 1},
                                           {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* icon = MakeBox<UiImage>("Icon", &inner->gameObject(), {100, 100}, {50, 50});
    icon->color = Color(1, 0, 0, 0.8f);
    auto* outside = MakeBox<UiImage>("Outside", &canvas->gameObject(), {100, 600}, {50, 50});

    EXPECT_FLOAT_EQ(DrawnAlpha(icon), 0.8f);
    panel->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    // 0.8 × 0.5 × 0.5 = 0.2, while Outside, which is not under Panel, keeps 1.
    EXPECT_FLOAT_EQ(DrawnAlpha(icon), 0.2f);
    EXPECT_FLOAT_EQ(DrawnAlpha(outside), 1.0f);
    // Resolve() gives the product of the groups only, 0.5 × 0.5, without the icon's own 0.8.
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(icon->gameObject()).alpha, 0.25f);

    inner->ignoreParentGroups = true;
    // Inner still applies its own 0.5 but Panel's is dropped: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(DrawnAlpha(icon), 0.4f);
    inner->ignoreParentGroups = false;
    inner->SetEnabled(false);  // a disabled group counts for nothing
    // The same 0.4 now comes from Panel, because the disabled Inner is passed over and the climb
    // goes on above it.
    EXPECT_FLOAT_EQ(DrawnAlpha(icon), 0.4f);

    // A group on the graphic's own object applies to it; alpha 0 draws nothing at all.
    auto* own = icon->gameObject().AddComponent<CanvasGroup>();
    own->SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(DrawnAlpha(icon), -1.0f);
    // SetAlpha() clamps to the range 0 to 1, so values beyond either end are stored as that end.
    own->SetAlpha(1.7f);
    EXPECT_FLOAT_EQ(own->alpha(), 1.0f);
    own->SetAlpha(-3.0f);
    EXPECT_FLOAT_EQ(own->alpha(), 0.0f);

    // Switching the panel off removes its whole tree from the list.
    panel->gameObject().SetActive(false);
    ui->BuildDrawList();
    EXPECT_EQ(ui->drawList().vertices.size(), 4u);
}

// The popup canvas is made second and has the higher order, so the expected list is Back in
// vertices 0 to 3, its child Front in 4 to 7 and Dialog in 8 to 11.
TEST_F(DrawListTest, CanvasesDrawInSortOrderAndTreesParentFirst) {
    Canvas* top = MakeCanvas("Popup");
    top->sortingOrder = 5;
    canvas->sortingOrder = 1;
    auto* dialog = MakeBox<UiImage>("Dialog", &top->gameObject(), {640, 360}, {300, 200});
    auto* back = MakeBox<UiImage>("Back", &canvas->gameObject(), {640, 360}, {1280, 720});
    auto* front = MakeBox<UiImage>("Front", &back->gameObject(), {0, 0}, {10, 10});
    dialog->color = Color(0, 0, 1, 1);
    back->color = Color(1, 0, 0, 1);
    front->color = Color(0, 1, 0, 1);
    const UiDrawList& list = ui->BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_EQ(list.vertices[0].color, back->color);
    EXPECT_EQ(list.vertices[4].color, front->color);
    EXPECT_EQ(list.vertices[8].color, dialog->color);
    // Plain colour quads share one command.
    ASSERT_EQ(list.commands.size(), 1u);
    // Three quads of six indices each. The merge even crosses from one canvas to the other, since
    // texture and state are the same.
    EXPECT_EQ(list.commands[0].indexCount, 18u);

    // The top-most control takes pointers: the dialog over the background, the background
    // elsewhere.
    EXPECT_EQ(ui->Raycast({640, 360}), &dialog->gameObject());
    EXPECT_EQ(ui->Raycast({100, 100}), &back->gameObject());
    // Hits come front to back, the reverse of drawing order. Front is a small box away from this
    // point, so just two objects are hit.
    auto all = ui->RaycastAll({640, 360});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], &back->gameObject());
    // Lowering the popup below the other canvas changes the next raycast at once, without a frame
    // or a new list in between.
    top->sortingOrder = 0;
    EXPECT_EQ(ui->Raycast({640, 360}), &back->gameObject());
}

TEST_F(DrawListTest, TexturesAndUvRectsReachTheRenderer) {
    auto minimap = Texture::RenderTarget(256, 256);
    auto* raw = MakeBox<RawImage>("Minimap", &canvas->gameObject(), {1100, 560}, {256, 256});
    raw->texture = minimap;
    // The rectangle is x, y, width and height, so the far corner is 0.25 + 0.5 = 0.75 on both
    // axes. Vertex 0 is the lower-left corner and vertex 2 the upper-right one. In position,
    // vertex 0 is the centre less half the size: 1100 - 128 = 972 and 560 - 128 = 432.
    raw->uvRect = {0.25f, 0.25f, 0.5f, 0.5f};
    auto art = std::make_shared<Texture>(8, 8);
    auto* img = MakeBox<UiImage>("Wheel", &canvas->gameObject(), {200, 200}, {100, 100});
    img->texture = art;
    const UiDrawList& list = ui->BuildDrawList();
    // Different textures cannot share a command, so each image gets its own, in sibling order.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].texture, minimap);
    EXPECT_EQ(list.commands[1].texture, art);
    EXPECT_FALSE(list.commands[0].alphaFromRed);
    EXPECT_EQ(list.vertices[0].uv, Vec2(0.25f, 0.25f));
    EXPECT_EQ(list.vertices[2].uv, Vec2(0.75f, 0.75f));
    EXPECT_EQ(list.vertices[0].position, Vec2(972, 432));

    // The native size is the texture's, 8 × 8 here, and replaces the 100 × 100 given to MakeBox.
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform().size(), Vec2(8, 8));
}

// The tint shows in the vertex colours of the graphic on the button's own object.
TEST_F(DrawListTest, ButtonsTintTheirGraphicForPressedAndDisabled) {
    auto* image = MakeBox<UiImage>("Horn", &canvas->gameObject(), {640, 360}, {100, 100});
    auto* button = image->gameObject().AddComponent<Button>();
    button->pressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    button->disabledColor = Color(1.0f, 1.0f, 1.0f, 0.25f);
    world.StepFrames(1);
    EXPECT_EQ(ui->drawList().vertices[0].color, Color(1.0f));
    Down(0, {640, 360});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(ui->drawList().vertices[0].color, Color(0.5f, 0.5f, 0.5f, 1.0f));
    Up(0);
    EXPECT_EQ(ui->drawList().vertices[0].color, Color(1.0f));
    auto* group = image->gameObject().AddComponent<CanvasGroup>();
    // The button itself stays interactable; the group above its graphic is enough to make it show
    // the disabled colour.
    group->interactable = false;
    world.StepFrames(1);
    EXPECT_EQ(ui->drawList().vertices[0].color, Color(1.0f, 1.0f, 1.0f, 0.25f));
}

TEST_F(DrawListTest, TheRenderSystemReceivesTheListAfterItsCameras) {
    auto* render = world.engine().AddSystem(
        std::make_unique<RenderSystem>(world.engine(), std::make_unique<NullRenderBackend>()));
    MakeBox<UiImage>("A", &canvas->gameObject(), {100, 100}, {10, 10});
    MakeBox<RawImage>("B", &canvas->gameObject(), {200, 100}, {10, 10})->texture =
        std::make_shared<Texture>(2, 2);
    world.StepFrames(2);
    auto* backend = render->backendAs<NullRenderBackend>();
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->lastFrame().ui.size(), 1u);
    // A has no texture and B has one, so they need two commands of two triangles each, one of them
    // textured.
    EXPECT_EQ(backend->lastFrame().ui[0].commands, 2);
    EXPECT_EQ(backend->lastFrame().ui[0].triangles, 4);
    EXPECT_EQ(backend->lastFrame().ui[0].texturedCommands, 1);
    EXPECT_TRUE(render->stages().contains(FrameStage::RenderCameras));
    EXPECT_TRUE(ui->stages().contains(FrameStage::RenderCanvases));
}

// Graphics keep their triangles and canvases their part of the list between frames: whatever
// changes must still show on the next list, and what did not change is not made again.
TEST_F(DrawListTest, KeptTrianglesFollowEveryChangeAndOnlyChangesRemakeThem) {
    // Back is the first graphic of the first canvas and Badge the last of the second, which is
    // what firstX and lastColour rely on.
    auto* back = MakeBox<UiImage>("Back", &canvas->gameObject(), {640, 360}, {200, 100});
    auto* bar = MakeBox<UiImage>("Bar", &canvas->gameObject(), {100, 100}, {100, 20});
    auto* label = MakeBox<Text>("Label", &canvas->gameObject(), {640, 600}, {400, 60});
    label->text = "Rp 0";
    label->fontSize = 24;
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    Canvas* other = MakeCanvas("Other");
    other->sortingOrder = 3;
    auto* badge = MakeBox<UiImage>("Badge", &other->gameObject(), {50, 50}, {20, 20});

    auto glyphQuads = [&] {
        const UiDrawList& list = ui->BuildDrawList();
        size_t n = 0;
        // Only text commands read alpha from the red channel, so this filter counts glyphs and
        // leaves image quads out.
        for (const UiDrawCommand& c : list.commands)
            if (c.alphaFromRed) n += c.indexCount / 6;
        return n;
    };
    auto lastColour = [&] { return ui->BuildDrawList().vertices.back().color; };
    auto firstX = [&] { return ui->BuildDrawList().vertices.front().position.x; };

    auto height = [](const UiDrawList& l) {
        float lo = 1e9f, hi = -1e9f;
        for (const UiVertex& v : l.vertices) {
            lo = std::min(lo, v.position.y);
            hi = std::max(hi, v.position.y);
        }
        return hi - lo;
    };

    // This has to be a copy: BuildDrawList() returns a reference to the system's own list, which
    // later calls may rewrite.
    const UiDrawList first = ui->BuildDrawList();
    EXPECT_EQ(glyphQuads(), 3u) << "R, p and 0; the blank draws nothing";
    const UiDrawList& again = ui->BuildDrawList();
    EXPECT_EQ(again.vertices.size(), first.vertices.size());
    EXPECT_EQ(again.indices, first.indices);
    // RefreshMesh() reports whether it made the triangles again, so false means the kept ones were
    // used.
    EXPECT_FALSE(back->RefreshMesh(back->color)) << "nothing changed, nothing is made again";
    label->text = "Rp 12500";
    ui->BuildDrawList();
    // The height of the longer text at size 24 is the baseline for the font size case. Going to 36
    // makes it about 1.5 times as tall, well over the 1.3 asked for. The short text is then put
    // back so that the first case makes a real change.
    const float textHeight = height(label->mesh());
    label->text = "Rp 0";

    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shows;
    };
    // The cases run in order on the same objects and each builds on those before it. After the new
    // text, Label stays at 7 glyphs or 28 vertices, and later totals count on that, so moving or
    // removing a case changes the numbers expected further down.
    const std::vector<Case> cases = {
        {"a new text", [&] { label->text = "Rp 12500"; }, [&] { return glyphQuads() == 7u; }},
        {"a font size", [&] { label->fontSize = 36; },
         [&] { return glyphQuads() == 7u && height(label->mesh()) > 1.3f * textHeight; }},
        {"a colour", [&] { badge->color = Color(0, 1, 0, 1); },
         [&] { return lastColour() == Color(0, 1, 0, 1); }},
        {"a fill amount", [&] { bar->SetFillAmount(0.5f); },
         [&] {
             // The bar's mesh is brought up to date by building the list, so this comes before
             // reading it. The bar spans x = 50 to 150, and half of it ends at 100.
             ui->BuildDrawList();
             float right = 0.0f;
             for (const UiVertex& v : bar->mesh().vertices) right = std::max(right, v.position.x);
             return right == 100.0f;
         }},
        {"a move",
         [&] {
             // Back is 200 wide, so a centre at x = 600 puts its left edge at 500. The next case
             // doubles its width about the same centre, which gives 600 - 200 = 400.
             back->rectTransform().SetAnchoredPosition({600, 360});
         },
         [&] { return firstX() == 500.0f; }},
        {"a scale", [&] { back->transform().SetLocalScale(Vec3(2, 1, 1)); },
         [&] { return firstX() == 400.0f; }},
        {"a graphic switched off", [&] { bar->gameObject().SetActive(false); },
         [&] { return ui->BuildDrawList().vertices.size() == 4u + 28u + 4u; }},
        {"a new graphic",
         [&] {
             // The total becomes Back 4, Label 28, Badge 4 and Extra 4. With Bar switched off,
             // Back then moves behind Label in the next case and its first vertex lands at index
             // 28.
             MakeBox<UiImage>("Extra", &other->gameObject(), {80, 80}, {10, 10});
         },
         [&] { return ui->BuildDrawList().vertices.size() == 4u + 28u + 4u + 4u; }},
        {"a new drawing order", [&] { back->transform().SetAsLastSibling(); },
         [&] { return ui->BuildDrawList().vertices[28].position.x == 400.0f; }},
        {"a canvas switched off", [&] { other->gameObject().SetActive(false); },
         [&] { return ui->BuildDrawList().vertices.size() == 4u + 28u; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(c.shows());
    }
}

}  // namespace

namespace {

// A UI system added late has to pick up canvases that already exist, not just those created after
// it.
TEST(UiSystemLateStart, CanvasesMadeBeforeTheSystemAreDrawnAndForgottenWhenDestroyed) {
    RegisterUiTypes();
    Engine engine;
    GameObject* early = GameObject::Create("Early");
    early->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel");
    panel->transform().SetParent(&early->transform(), false);
    panel->AddComponent<UiImage>();
    auto* ui = engine.AddSystem(std::make_unique<UiSystem>(engine));
    ASSERT_EQ(ui->RootCanvases().size(), 1u);
    EXPECT_EQ(ui->BuildDrawList().vertices.size(), 4u);
    engine.Destroy(early);
    // The checks follow one more frame. Panel is not destroyed by name, yet its quad disappears
    // along with the canvas above it.
    engine.RunFrames(1);
    EXPECT_TRUE(ui->RootCanvases().empty());
    EXPECT_TRUE(ui->BuildDrawList().vertices.empty());
}

}  // namespace

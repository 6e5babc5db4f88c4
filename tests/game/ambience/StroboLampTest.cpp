// Strobe bars: the sheet offsets of one pass in all three orders, the colour of each pass, the
// endless round of the animation list, the entries that end it, and the strobe switch that
// starts and stops the pattern through the lamp's material.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/ambience/ControlStrobo.h"
#include "game/ambience/StroboLamp.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {
namespace {

using eng::Color;
using eng::Vec2;

// What the lamp showed: one entry whenever the frame offset or the colour changed.
struct Shown {
    Vec2 offset;
    Color color;
    // Compares offset and colour together, so a new pass counts as a change even when it starts on
    // the frame the last one ended on.
    bool operator==(const Shown&) const = default;
};

// Fixture with one lamp, switched off, on a renderer that carries the "on" material. Tests fill
// the animation list, enable the lamp and follow the pattern through the emission values of the
// renderer's material.
class StroboLampTest : public eng::testing::HeadlessWorldTest {
  protected:
    StroboLampTest() {
        onShader = eng::Shader::Create("Test/StroboNyala", eng::ShaderKind::Standard);
        off = eng::Material::Make("StroboMati", Color(0.1f));
        on = std::make_shared<eng::Material>(onShader, "StroboNyala");
        sheet = std::make_shared<eng::Texture>(4, 2);
        sheet2 = std::make_shared<eng::Texture>(1, 1);
        // The lamp is added and disabled within one batch, so it stays off until a test has given
        // it animations.
        world.engine().BeginBatch();
        lampObject = world.Create("StroboLamp");
        renderer = lampObject->AddComponent<eng::MeshRenderer>();
        renderer->SetSharedMaterial(on);
        lamp = lampObject->AddComponent<StroboLamp>();
        lamp->SetEnabled(false);
        world.engine().EndBatch();
    }

    // With the defaults a 4 by 2 sheet has 8 frames at 10 per second, so a pass takes 0.8 s and
    // ten passes take 8 s. The texture may be null, which makes an entry the lamp cannot play.
    static TAnimation Sheet(std::shared_ptr<eng::Texture> t, TOrder order, int x, int y,
                            int passes = 10, float fps = 10.0f) {
        TAnimation a;
        a.AnimTexture = std::move(t);
        a.FramesOrder = order;
        a.XTiles = x;
        a.YTiles = y;
        a.PlayCount = passes;
        a.FPS = fps;
        return a;
    }

    // Steps `frames` frames and lists each change of offset or colour on the lamp's material.
    std::vector<Shown> Watch(int frames) {
        std::vector<Shown> out;
        for (int i = 0; i < frames; ++i) {
            // The step comes before the reading, so the first entry is the state after one frame,
            // not the one set on enabling.
            world.StepFrames(1);
            // Asked for again on every frame, because the renderer's material can be exchanged
            // while the lamp runs.
            eng::Material* m = renderer->MaterialFor(0);
            // x and y hold the scale of one frame, z and w its offset; only the offset moves
            // during an animation.
            const eng::Vec4 s = m->GetVector("_EmissionMapScaleOffset");
            Shown now{{s.z, s.w}, m->GetColor("_EmissionColor")};
            if (out.empty() || !(out.back() == now)) out.push_back(now);
        }
        return out;
    }

    std::shared_ptr<eng::Shader> onShader;
    std::shared_ptr<eng::Material> off, on;
    std::shared_ptr<eng::Texture> sheet, sheet2;
    eng::GameObject* lampObject = nullptr;
    eng::MeshRenderer* renderer = nullptr;
    StroboLamp* lamp = nullptr;
};

// Offsets are fractions of the sheet, a column being 0.25 wide and a row 0.5 high. The upper row
// comes first, at v 0.5, because v grows upward. Frame 5 is the second column of the lower row:
// (0.25, 0).
const std::vector<Vec2> kForward = {{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f},
                                    {0, 0},    {0.25f, 0},    {0.5f, 0},    {0.75f, 0}};
// The same eight frames in reverse, from the last of the lower row to the first of the upper.
const std::vector<Vec2> kBackward = {{0.75f, 0},    {0.5f, 0},    {0.25f, 0},    {0, 0},
                                     {0.75f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.5f}, {0, 0.5f}};

TEST_F(StroboLampTest, PassColoursRunGreenRedBlueYellowCyanThenMagentaForGood) {
    // The index is the pass number. Entries 5, 6 and 7 are all magenta, to show that the colour no
    // longer changes after the sixth pass.
    const std::vector<Color> expect = {
        {0, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0.92156863f, 0.015686275f, 1},
        {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}};
    for (size_t i = 0; i < expect.size(); ++i)
        EXPECT_EQ(StroboLamp::PassColor(static_cast<int>(i)), expect[i]) << i;
}

TEST_F(StroboLampTest, AFourByTwoSheetInOrderShowsItsFramesTopRowFirstWithAColourPerPass) {
    lamp->Animations = {Sheet(sheet, TOrder::Order, 4, 2), Sheet(sheet2, TOrder::Order, 1, 1)};
    // Enabling applies the first animation at once: the checks below read texture and scale before
    // a frame is stepped.
    lamp->SetEnabled(true);
    ASSERT_EQ(lamp->animID, 0);
    EXPECT_EQ(renderer->MaterialFor(0)->GetTexture("_EmissionMap"), sheet);
    EXPECT_EQ(renderer->MaterialFor(0)->GetVector("_EmissionMapScaleOffset"),
              eng::Vec4(0.25f, 0.5f, 0, 0.5f))
        << "the scale is one frame of the sheet";
    // Ten passes of 0.8 s, from the frame set when the lamp came on to the next animation.
    std::vector<Shown> shown;
    // Reads before it steps, unlike Watch, so the frame set on enabling is included. It ends as
    // soon as the next animation begins, keeping that one's values out of the list; the limit of
    // 600 frames leaves room beyond the 480 needed.
    for (int frame = 0; frame < 60 * 10 && lamp->animID == 0; ++frame) {
        eng::Material* m = renderer->MaterialFor(0);
        const eng::Vec4 s = m->GetVector("_EmissionMapScaleOffset");
        Shown now{{s.z, s.w}, m->GetColor("_EmissionColor")};
        if (shown.empty() || !(shown.back() == now)) shown.push_back(now);
        world.StepFrames(1);
    }
    // Ten passes of eight frames, with neither a frame skipped nor one shown twice.
    ASSERT_EQ(shown.size(), 80u);
    for (int pass = 0; pass < 10; ++pass)
        for (int f = 0; f < 8; ++f) {
            // Pass 2, frame 3 is entry 19: offset (0.75, 0.5) in blue.
            const Shown& s = shown[static_cast<size_t>(pass * 8 + f)];
            EXPECT_EQ(s.offset, kForward[static_cast<size_t>(f)]) << pass << "/" << f;
            EXPECT_EQ(s.color, StroboLamp::PassColor(pass)) << pass << "/" << f;
        }
    EXPECT_EQ(lamp->animID, 1) << "after ten passes the next animation starts";
    EXPECT_EQ(renderer->MaterialFor(0)->GetTexture("_EmissionMap"), sheet2);
}

TEST_F(StroboLampTest, PingPongPlaysEveryOtherPassBackwardAndRandomOnOneTileStaysPut) {
    lamp->Animations = {Sheet(sheet, TOrder::PingPong, 4, 2, 3)};
    lamp->SetEnabled(true);
    // Three passes of 0.8 s take 2.4 s, so 3 s cover them all.
    std::vector<Shown> shown = Watch(60 * 3);
    // Pass 1 starts on the frame pass 0 ended on; its colour tells them apart.
    std::vector<Vec2> offsets;
    for (const Shown& x : shown) offsets.push_back(x.offset);
    // More than 24 entries are fine, since watching goes on after the third pass; only the first
    // 24 are compared.
    ASSERT_GE(offsets.size(), 24u);
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(offsets[static_cast<size_t>(f)], kForward[static_cast<size_t>(f)]) << f;
        // Entry 8 repeats the offset of entry 7, (0.75, 0), once in green and once in red. In the
        // same way the third pass begins on (0, 0.5), where the backward pass ended.
        EXPECT_EQ(offsets[static_cast<size_t>(8 + f)], kBackward[static_cast<size_t>(f)]) << f;
        EXPECT_EQ(offsets[static_cast<size_t>(16 + f)], kForward[static_cast<size_t>(f)]) << f;
    }

    // The list is exchanged while the lamp is off; enabling it again starts the new one from its
    // beginning.
    lamp->SetEnabled(false);
    lamp->Animations = {Sheet(sheet2, TOrder::Random, 1, 1, 5, 30.0f)};
    lamp->SetEnabled(true);
    // A single tile leaves only one frame to draw, so a random order has nowhere else to go.
    for (const Shown& s : Watch(30)) EXPECT_EQ(s.offset, Vec2(0, 0));
}

TEST_F(StroboLampTest, TwoAnimationsTakeTurnsWithoutEnd) {
    // One frame at 20 per second lasts 0.05 s, or three steps, so 60 steps allow about twenty
    // turns; the eight asked for below leave a wide margin.
    lamp->Animations = {Sheet(sheet2, TOrder::Order, 1, 1, 1, 20.0f),
                        Sheet(sheet, TOrder::Order, 1, 1, 1, 20.0f)};
    lamp->SetEnabled(true);
    // Starts with the id set on enabling; after that only changes are added, so the list must
    // alternate 0, 1, 0, 1.
    std::vector<int> ids{lamp->animID};
    for (int i = 0; i < 60; ++i) {
        world.StepFrames(1);
        if (ids.back() != lamp->animID) ids.push_back(lamp->animID);
    }
    ASSERT_GE(ids.size(), 8u);
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int>(i % 2));
}

TEST_F(StroboLampTest, AnEntryWithoutSheetOrSpeedEndsTheRoundAndAnEmptyListLeavesTheLampAlone) {
    lamp->Animations = {Sheet(sheet2, TOrder::Order, 1, 1, 1, 30.0f),
                        Sheet(nullptr, TOrder::Order, 1, 1)};
    lamp->SetEnabled(true);
    world.StepSeconds(1.0f);
    // The id does move on to the entry without a sheet. The second look, a second later, shows
    // that it stays there and does not go back to 0.
    EXPECT_EQ(lamp->animID, 1);
    world.StepSeconds(1.0f);
    EXPECT_EQ(lamp->animID, 1) << "the round stopped at the entry without a sheet";

    lamp->SetEnabled(false);
    lamp->Animations = {Sheet(sheet, TOrder::Order, 4, 2, 2, 0.0f)};
    lamp->SetEnabled(true);
    world.StepSeconds(1.0f);
    // The texture is still the one from the earlier list: an entry of speed 0 must not even put
    // its sheet on the material.
    EXPECT_EQ(renderer->MaterialFor(0)->GetTexture("_EmissionMap"), sheet2)
        << "an entry of no speed does not start";

    // This lamp has neither a renderer nor animations; it must run its frames without picking an
    // entry or a material.
    StroboLamp* bare = world.Create("Kosong")->AddComponent<StroboLamp>();
    world.StepFrames(5);
    EXPECT_EQ(bare->animID, -1);
    EXPECT_EQ(bare->mat, nullptr);
}

TEST_F(StroboLampTest, TheStrobeSwitchStartsAndStopsThePatternThroughTheMaterial) {
    lamp->Animations = {Sheet(sheet, TOrder::Order, 4, 2), Sheet(sheet2, TOrder::Order, 1, 1)};
    // Put on before the control is added, so the control meets the off state first.
    renderer->SetSharedMaterial(off);
    auto* control = lampObject->AddComponent<ControlStrobo>();
    // The control recognises the lit state by this shader on the lamp's material, so swapping the
    // material is all it takes to switch the pattern.
    control->shader1 = onShader;
    world.StepFrames(3);
    EXPECT_FALSE(lamp->enabled()) << "the off material carries another shader";

    renderer->SetSharedMaterial(on);  // the switch of the vehicle controls
    world.StepFrames(1);
    EXPECT_TRUE(lamp->enabled());
    EXPECT_EQ(lamp->animID, 0);
    // The lamp writes to the very material the renderer shows; holding another one would leave the
    // change invisible.
    EXPECT_EQ(lamp->mat, renderer->MaterialFor(0));
    // 2 s are two and a half passes, so the lamp is now in its third pass, which is blue. The
    // check after switching on again relies on this.
    world.StepSeconds(2.0f);

    renderer->SetSharedMaterial(off);
    world.StepFrames(1);
    EXPECT_FALSE(lamp->enabled());
    // Taken once the lamp is off and compared a second later, so a pattern still running would
    // show up as a changed offset.
    const eng::Vec4 offState = off->GetVector("_EmissionMapScaleOffset");
    world.StepSeconds(1.0f);
    // The renderer still holds the shared off material itself, not a copy made for writing.
    EXPECT_EQ(renderer->MaterialFor(0), off.get());
    EXPECT_EQ(off->GetVector("_EmissionMapScaleOffset"), offState)
        << "the off material is not written to";

    renderer->SetSharedMaterial(on);
    world.StepFrames(1);
    EXPECT_TRUE(lamp->enabled());
    EXPECT_EQ(lamp->animID, 0) << "on again, the round starts from the first animation";
    // The id alone would not prove a restart, since the first animation lasts 8 s and was still
    // playing when the lamp went off. The colour does: green again, not the blue it had reached.
    EXPECT_EQ(renderer->MaterialFor(0)->GetColor("_EmissionColor"), StroboLamp::PassColor(0));
}

}  // namespace
}  // namespace trayek::testing

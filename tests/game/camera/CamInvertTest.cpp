// The mirror camera as the recording render backend sees it: each frame the automatic matrices
// again with the projection flipped left to right, culling inverted for its own pass only, hooks
// already on the camera kept, and the plain picture once the mirror is switched off or removed.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "game/camera/CamInvert.h"
#include "tests/game/camera/CameraFixture.h"

namespace trayek::testing {
namespace {

class MirrorTest : public CameraTest {
  protected:
    MirrorTest() {
        plain = MakeCamera("Plain");
        mirror = MakeCamera("Spion");
        mirror->targetTexture = eng::Texture::RenderTarget(320, 120);
        mirror->targetTexture->SetName("SpionTexture");
    }
    eng::Camera* MakeCamera(const std::string& name) {
        eng::GameObject* o = world.Create(name);
        o->transform().SetPosition(eng::Vec3(0.0f, 1.5f, 0.0f));
        return o->AddComponent<eng::Camera>();
    }
    const eng::CameraRecord& Record(const std::string& name) {
        const eng::CameraRecord* r = lastFrame().Camera(name);
        EXPECT_TRUE(r) << name << " did not draw";
        static const eng::CameraRecord none;
        return r ? *r : none;
    }
    static eng::Mat4 Flipped(const eng::Mat4& m) {
        return m * glm::scale(eng::Mat4(1.0f), eng::Vec3(-1.0f, 1.0f, 1.0f));
    }
    static void ExpectSame(const eng::Mat4& a, const eng::Mat4& b) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(a[c][r], b[c][r], 1e-6f) << "column " << c << ", row " << r;
    }
    /// Where a world point lands across the picture (0 left .. 1 right) with a recorded pass.
    static float ViewportX(const eng::CameraRecord& r, eng::Vec3 world) {
        const eng::Vec4 clip = r.projection * r.view * eng::Vec4(world, 1.0f);
        return clip.x / clip.w * 0.5f + 0.5f;
    }

    eng::Camera* plain = nullptr;
    eng::Camera* mirror = nullptr;
};

TEST_F(MirrorTest, EachFrameTheProjectionIsFlippedAndOnlyTheMirrorsPassIsCulledInverted) {
    mirror->gameObject().AddComponent<CamInvert>();
    Frame();
    const eng::CameraRecord& m = Record("Spion");
    ExpectSame(m.projection, Flipped(mirror->NonOverriddenProjection()));
    EXPECT_TRUE(m.invertCulling);
    EXPECT_FALSE(Record("Plain").invertCulling);
    ExpectSame(Record("Plain").projection, plain->NonOverriddenProjection());
    EXPECT_FALSE(mirror->invertCulling) << "switched back once the camera has drawn";

    // A box to the right of the view shows as far left in the mirror as it would show right
    // without the mirror.
    const eng::Vec3 right(3.0f, 1.5f, 10.0f);
    eng::CameraRecord unmirrored = m;
    unmirrored.projection = mirror->NonOverriddenProjection();
    EXPECT_GT(ViewportX(unmirrored, right), 0.55f);
    EXPECT_NEAR(ViewportX(m, right), 1.0f - ViewportX(unmirrored, right), 1e-5f);

    // The matrices are the automatic ones again every frame: an override put on in between and a
    // changed field of view are both replaced by the flipped projection of the current settings.
    mirror->SetWorldToCameraMatrix(eng::Mat4(1.0f));
    mirror->SetProjectionMatrix(eng::Mat4(2.0f));
    mirror->fieldOfView = 30.0f;
    mirror->transform().SetPosition(eng::Vec3(4.0f, 2.0f, -1.0f));
    Frame();
    ExpectSame(Record("Spion").projection, Flipped(mirror->NonOverriddenProjection()));
    mirror->ResetWorldToCameraMatrix();
    ExpectSame(Record("Spion").view, mirror->worldToCameraMatrix());
    EXPECT_TRUE(Record("Spion").invertCulling);
}

TEST_F(MirrorTest, HooksAlreadyOnTheCameraStillRunAndComeBackWhenTheMirrorGoes) {
    int preCulls = 0, postRenders = 0;
    mirror->onPreCull = [&](eng::Camera&) { ++preCulls; };
    mirror->onPostRender = [&](eng::Camera&) { ++postRenders; };
    auto* invert = mirror->gameObject().AddComponent<CamInvert>();
    Frames(2);
    EXPECT_EQ(invert->camera(), mirror);
    EXPECT_EQ(preCulls, 2);
    EXPECT_EQ(postRenders, 2);
    EXPECT_TRUE(Record("Spion").invertCulling);

    eng::Destroy(invert);
    Frame();
    Frame();
    EXPECT_EQ(preCulls, 4);
    EXPECT_EQ(postRenders, 4);
    EXPECT_FALSE(Record("Spion").invertCulling);
    ExpectSame(Record("Spion").projection, mirror->NonOverriddenProjection());
}

TEST_F(MirrorTest, SwitchedOffTheMirrorDrawsThePlainPictureAndOnAgainTheMirroredOne) {
    auto* invert = mirror->gameObject().AddComponent<CamInvert>();
    Frame();
    invert->SetEnabled(false);
    Frame();
    EXPECT_FALSE(Record("Spion").invertCulling);
    ExpectSame(Record("Spion").projection, mirror->NonOverriddenProjection());
    invert->SetEnabled(true);
    Frame();
    EXPECT_TRUE(Record("Spion").invertCulling);
    ExpectSame(Record("Spion").projection, Flipped(mirror->NonOverriddenProjection()));
}

TEST_F(MirrorTest, WithoutACameraOnItsObjectItDoesNothing) {
    eng::GameObject* bare = world.Create("Bare");
    auto* invert = bare->AddComponent<CamInvert>();
    Frames(2);
    EXPECT_EQ(invert->camera(), nullptr);
    EXPECT_FALSE(Record("Spion").invertCulling);
    EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace trayek::testing

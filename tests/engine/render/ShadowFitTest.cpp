// The sun's shadow map fitted to the camera's view: it covers what the camera sees out to the
// shadow distance, and its edges move only in whole texels.
#include "engine/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

struct View {
    Mat4 view, projection;
};

View ChaseView(const Vec3& eye, float yawDegrees, float farPlane = 1000.0f) {
    Vec3 forward(std::sin(glm::radians(yawDegrees)), -0.15f, std::cos(glm::radians(yawDegrees)));
    return {glm::lookAt(eye, eye + forward, Vec3(0, 1, 0)),
            glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, farPlane)};
}

/// The world point the camera sees at pixel (sx, sy) of [-1, 1]² at `depth` metres along its view.
Vec3 SeenAt(const View& v, float sx, float sy, float depth) {
    Mat4 inverse = glm::inverse(v.projection * v.view);
    Vec4 n = inverse * Vec4(sx, sy, -1, 1), f = inverse * Vec4(sx, sy, 1, 1);
    Vec3 a = Vec3(n) / n.w, b = Vec3(f) / f.w;
    float da = -(v.view * Vec4(a, 1)).z, db = -(v.view * Vec4(b, 1)).z;
    return glm::mix(a, b, (depth - da) / (db - da));
}

Vec3 InMap(const ShadowFit& fit, const Vec3& world) {
    Vec4 p = fit.lightViewProjection * Vec4(world, 1);
    return Vec3(p) / p.w;
}

const Vec3 kSun = glm::normalize(Vec3(-0.4f, -0.8f, 0.45f));

TEST(ShadowFit, TheMapCoversTheViewOutToTheShadowDistance) {
    struct Case {
        float yaw;
        Vec3 sun;
    };
    for (Case c : {Case{0, kSun}, Case{75, kSun}, Case{200, Vec3(0, -1, 0)},
                   Case{320, glm::normalize(Vec3(1, -0.2f, 0))}}) {
        View v = ChaseView(Vec3(100, 12, -40), c.yaw);
        ShadowFit fit = FitShadowMap(v.view, v.projection, c.sun, 60.0f, 1024);
        SCOPED_TRACE("yaw " + std::to_string(c.yaw));
        EXPECT_FLOAT_EQ(fit.distance, 60.0f);
        EXPECT_GT(fit.texelSize, 0.0f);
        for (float depth : {0.5f, 10.0f, 30.0f, 59.9f})
            for (float sx : {-1.0f, 0.0f, 1.0f})
                for (float sy : {-1.0f, 0.0f, 1.0f}) {
                    Vec3 m = InMap(fit, SeenAt(v, sx, sy, depth));
                    EXPECT_LE(glm::max(glm::abs(m.x), glm::abs(m.y)), 1.0f)
                        << "depth " << depth << " at " << sx << ", " << sy;
                    EXPECT_GE(m.z, -1.0f);
                    EXPECT_LE(m.z, 1.0f);
                }
        // A caster up the sun's way from what is seen is still in the map.
        Vec3 caster = SeenAt(v, 0, 0, 30.0f) - c.sun * 150.0f;
        EXPECT_GE(InMap(fit, caster).z, -1.0f);
    }
}

TEST(ShadowFit, ItReachesNoFartherThanTheFarPlane) {
    View v = ChaseView(Vec3(0, 5, 0), 0, 40.0f);
    ShadowFit fit = FitShadowMap(v.view, v.projection, kSun, 60.0f, 1024);
    EXPECT_NEAR(fit.distance, 40.0f, 0.01f);
}

TEST(ShadowFit, EdgesMoveInWholeTexelsAsTheCameraMoves) {
    ShadowFit first;
    for (int step = 0; step < 20; ++step) {
        View v = ChaseView(Vec3(0.37f * step, 12, 0.51f * step), 10);
        ShadowFit fit = FitShadowMap(v.view, v.projection, kSun, 60.0f, 1024);
        if (step == 0) {
            first = fit;
            continue;
        }
        ASSERT_FLOAT_EQ(fit.texelSize, first.texelSize) << "the size stays while driving straight";
        // The same world point lands on the same place within a texel.
        Vec3 a = InMap(first, Vec3(0)), b = InMap(fit, Vec3(0));
        Vec2 texels = (Vec2(b) - Vec2(a)) * 0.5f * 1024.0f;
        EXPECT_NEAR(texels.x, std::round(texels.x), 0.02f) << "step " << step;
        EXPECT_NEAR(texels.y, std::round(texels.y), 0.02f) << "step " << step;
    }
}

}  // namespace

// The compressed day: its bands and their lengths, the clock's wrap to 0, the sun's turn, the
// easing of ambient colour, sun, clouds, exposure and haze, the steps a scene without clouds or
// backdrop skips, and the street lamps that burn while the sun is down.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "game/ambience/DayAndNightControl.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {
namespace {

using eng::Color;
// One headless frame. The expectations below count on it: 60 frames make a second, and each easing
// step is scaled by it.
constexpr float kFrame = 1.0f / 60.0f;
// The cloud target shared by early night, morning and evening, about 0.52 grey with alpha 0.2. The
// late night differs: its clouds go black.
const Color kGrey{132.0f / 255, 132.0f / 255, 132.0f / 255, 50.0f / 255};

// Fixture with a full scene: sun, procedural sky, a cloud renderer and the control that drives
// them. Nothing is stepped here, so a test can still change the scene before the control's Start
// runs.
class DayAndNightControlTest : public eng::testing::HeadlessWorldTest {
  protected:
    DayAndNightControlTest() {
        // These settings are reached through a static call and not through the world, so they are
        // written afresh for each test; the easing and haze checks start from these values.
        eng::RenderSettingsState& rs = eng::RenderSettings::Get();
        rs.ambientLight = Color(0.5f, 0.5f, 0.5f, 1.0f);
        rs.fogColor = Color(0.8f, 0.85f, 0.9f, 1.0f);
        rs.skybox = nullptr;
        sun = world.CreateWith<eng::Light>("Matahari");
        sun->intensity = 1.0f;
        sky = eng::Material::Make("Langit", Color(1), "Skybox/Procedural");
        sky->SetFloat("_Exposure", 1.0f);
        cloud = world.Create("Awan");
        cloud->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(
            eng::Material::Make("AwanBahan", Color(1), "Clouds"));
        control = world.CreateWith<DayAndNightControl>("Siang");
        // Only night and noon are set here; morning, afternoon and evening keep the control's own
        // colours, which the band test reads back from it.
        control->night = Color(0.05f, 0.05f, 0.1f, 1.0f);
        control->noon = Color(0.6f, 0.62f, 0.7f, 1.0f);
        control->directionalLight = sun;
        control->skyboxMaterial = sky;
        control->Cloud = cloud;
    }

    eng::Light* sun = nullptr;
    std::shared_ptr<eng::Material> sky;
    eng::GameObject* cloud = nullptr;
    DayAndNightControl* control = nullptr;
};

TEST_F(DayAndNightControlTest, EachTimeOfDayFallsInItsBand) {
    const DayAndNightControl& c = *control;
    struct Case {
        float t;
        Color sky;
        float sun;
        Color cloud;
        float exposure;
    };
    const Color white(1), black(0, 0, 0, 1);
    const Color afternoonCloud(173.0f / 255, 173.0f / 255, 173.0f / 255, 50.0f / 255);
    // The pairs around a border show that it belongs to the later band: 0.249 is still morning and
    // 0.25 is already noon. Night appears at both ends of the day with the same light but
    // different clouds.
    for (const Case& k :
         {Case{0.0f, c.night, 0.5f, kGrey, 0.2f}, Case{0.1f, c.night, 0.5f, kGrey, 0.2f},
          Case{0.2f, c.morning, 0.9f, kGrey, 0.8f}, Case{0.249f, c.morning, 0.9f, kGrey, 0.8f},
          Case{0.25f, c.noon, 1.3f, white, 1.2f}, Case{0.749f, c.noon, 1.3f, white, 1.2f},
          Case{0.75f, c.afternoon, 1.0f, afternoonCloud, 1.0f},
          Case{0.8f, c.evening, 0.8f, kGrey, 0.6f}, Case{0.95f, c.night, 0.5f, black, 0.2f},
          Case{0.96f, c.night, 0.5f, black, 0.2f}}) {
        const DayAndNightControl::Targets got = c.TargetsAt(k.t);
        EXPECT_EQ(got.sky, k.sky) << k.t;
        EXPECT_EQ(got.sunIntensity, k.sun) << k.t;
        EXPECT_EQ(got.cloud, k.cloud) << k.t;
        EXPECT_EQ(got.exposure, k.exposure) << k.t;
    }
}

TEST_F(DayAndNightControlTest, AMinuteLongDayFromTheMorningSpendsItsSecondsBandByBand) {
    control->SecondsInAFullDay = 60.0f;
    control->currentTime = 0.2f;
    // Seconds spent in each band, keyed by the band's exposure (all five differ).
    std::map<float, float> seconds;
    // 3600 frames of 1/60 s make exactly one day of 60 s, so every band is crossed once, with the
    // wrap to 0 in the middle of the night.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.StepFrames(1);
        // Float keys work here because a band returns the same constant each time. A new key
        // starts at 0 seconds.
        seconds[control->TargetsAt(control->currentTime).exposure] += kFrame;
    }
    // Band length times 60 s: morning runs from 0.2 to 0.25, so 0.05 * 60 = 3 s. The tolerance of
    // 0.05 s is three frames, for borders that fall between two steps.
    EXPECT_NEAR(seconds[0.8f], 3.0f, 0.05f);   // morning
    EXPECT_NEAR(seconds[1.2f], 30.0f, 0.05f);  // noon
    EXPECT_NEAR(seconds[1.0f], 3.0f, 0.05f);   // afternoon
    EXPECT_NEAR(seconds[0.6f], 9.0f, 0.05f);   // evening
    // 0.95 to 1 gives 3 s and 0 to 0.2 gives 12 s, together 15.
    EXPECT_NEAR(seconds[0.2f], 15.0f, 0.05f);  // night, both ends
}

TEST_F(DayAndNightControlTest, TheClockWrapsToZeroAndDropsTheExcess) {
    control->SecondsInAFullDay = 1.0f;  // a frame is 1/60 of the day
    control->currentTime = 0.99f;
    world.StepFrames(1);
    EXPECT_EQ(control->currentTime, 0.0f) << "0.99 + 0.0167 is past the end: 0, not 0.0067";
    world.StepFrames(1);
    // Counting resumes from exactly 0, so the next frame puts the clock at 1/60, about 0.0167.
    EXPECT_NEAR(control->currentTime, kFrame, 1e-6f);

    control->currentTime = 1.0f;  // authored at the very end
    world.StepFrames(1);
    EXPECT_EQ(control->currentTime, 0.0f);
}

TEST_F(DayAndNightControlTest, TheSunTurnsOnceAroundPerDay) {
    struct Case {
        float t;
        float up;  // the y of the way the light travels
    };
    // The expected values follow the cosine of the day's angle: at 0 the light travels straight
    // up, from below the ground, at 0.25 and 0.75 it is level, and at 0.5 it falls straight down.
    for (Case k : {Case{0.0f, 1.0f}, Case{0.25f, 0.0f}, Case{0.5f, -1.0f}, Case{0.75f, 0.0f}}) {
        // Takes effect at once; no frame is stepped before the sun is read.
        control->SetTimeOfDay(k.t);
        EXPECT_NEAR(sun->direction().y, k.up, 1e-4f) << k.t;
    }
    control->SetTimeOfDay(0.375f);
    EXPECT_NEAR(sun->direction().y, -std::sqrt(0.5f), 1e-4f) << "half way up at mid-morning";
    // Read at 0.375, where the light slants at 45 degrees. Straight up or down, heading and roll
    // could not be told apart.
    const eng::Vec3 e = sun->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 170.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

TEST_F(DayAndNightControlTest, LightingEasesTowardTheBandByAFifthOfTheFrameTime) {
    control->currentTime = 0.5f;
    // A slow day: the 60 s stepped below move the clock only from 0.5 to about 0.6, so noon stays
    // the target throughout.
    control->SecondsInAFullDay = 600.0f;
    world.StepFrames(1);  // Start makes the backdrop ours
    ASSERT_NE(control->skyboxMaterial, sky) << "the shared sky asset is not written to";
    EXPECT_EQ(eng::RenderSettings::skybox(), control->skyboxMaterial);
    eng::Material* clouds = cloud->GetComponent<eng::MeshRenderer>()->material();

    // All starting values are read before the next step, since each expectation is computed from
    // them.
    const Color ambient = eng::RenderSettings::ambientLight();
    const float intensity = sun->intensity;
    const float exposure = control->skyboxMaterial->GetFloat("_Exposure");
    const Color cloudColor = clouds->GetColor("_CloudColor");
    world.StepFrames(1);
    // About 0.00333, the share of the remaining gap closed in one frame. A gap of 0.3 in sun
    // intensity shrinks by 0.001.
    const float k = kFrame * 0.2f;
    const Color noon = control->noon;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(eng::RenderSettings::ambientLight()[i], ambient[i] + (noon[i] - ambient[i]) * k,
                    1e-6f);
    EXPECT_NEAR(sun->intensity, intensity + (1.3f - intensity) * k, 1e-6f);
    EXPECT_NEAR(control->skyboxMaterial->GetFloat("_Exposure"), exposure + (1.2f - exposure) * k,
                1e-6f);
    EXPECT_NEAR(clouds->GetColor("_CloudColor").a, cloudColor.a + (1.0f - cloudColor.a) * k, 1e-6f);
    // The easing went into the control's own copy; the shared material keeps the 1.0 it was made
    // with.
    EXPECT_EQ(sky->GetFloat("_Exposure"), 1.0f);

    // A minute later everything sits at noon's values.
    world.StepSeconds(60.0f);
    // After 3600 steps about (1 - 1/300)^3600 of the gap is left, roughly 0.000006, far below the
    // tolerance.
    EXPECT_NEAR(sun->intensity, 1.3f, 1e-3f);
    EXPECT_NEAR(control->skyboxMaterial->GetFloat("_Exposure"), 1.2f, 1e-3f);
    EXPECT_NEAR(eng::RenderSettings::ambientLight().b, noon.b, 1e-3f);
}

TEST_F(DayAndNightControlTest, ANightDarkensTheHazeWithTheSkyAndLightsTheStreetLamps) {
    eng::GameObject* lamp = world.Create("LampuJalan");
    // The empty entry checks that a missing lamp in the list is passed over.
    control->streetLamps = {lamp, nullptr};
    world.StepFrames(1);
    control->SetTimeOfDay(0.5f);
    EXPECT_FALSE(lamp->activeSelf()) << "off at noon";
    const Color dayFog = eng::RenderSettings::Get().fogColor;
    // Noon's exposure is 1.2, yet the haze stays at 0.8 and does not rise to 0.96: a bright sky
    // does not lift it above its authored colour.
    EXPECT_NEAR(dayFog.r, 0.8f, 1e-4f) << "the sky as authored, the haze as authored";

    control->SetTimeOfDay(0.96f);
    EXPECT_TRUE(lamp->activeSelf());
    // Scaled by the night exposure: 0.8 * 0.2 = 0.16. The jump to a time sets the values outright,
    // with no easing.
    EXPECT_NEAR(eng::RenderSettings::Get().fogColor.r, 0.8f * 0.2f, 1e-4f);
    EXPECT_EQ(eng::RenderSettings::ambientLight(), control->night);
    EXPECT_NEAR(control->skyboxMaterial->GetFloat("_Exposure"), 0.2f, 1e-6f);

    struct Case {
        float t;
        bool lit;
    };
    // The lamps follow the sun's height, not the bands: they still burn at 0.24, in the morning,
    // and are on again at 0.76, in the afternoon, since the light is level at 0.25 and 0.75.
    for (Case k : {Case{0.1f, true}, Case{0.24f, true}, Case{0.3f, false}, Case{0.74f, false},
                   Case{0.76f, true}}) {
        control->SetTimeOfDay(k.t);
        EXPECT_EQ(lamp->activeSelf(), k.lit) << k.t;
    }
}

TEST_F(DayAndNightControlTest, WithoutCloudsOrBackdropThoseStepsAreSkipped) {
    auto plain = eng::Material::Make("Polos", Color(1));  // no "_CloudColor"
    // Swapped before the first frame, so the control never sees the cloud material of the fixture.
    cloud->GetComponent<eng::MeshRenderer>()->SetSharedMaterial(plain);
    control->skyboxMaterial = nullptr;
    control->currentTime = 0.5f;
    world.StepSeconds(5.0f);
    EXPECT_FALSE(cloud->GetComponent<eng::MeshRenderer>()->material()->HasProperty("_CloudColor"));
    EXPECT_EQ(eng::RenderSettings::skybox(), nullptr);
    // From 1.0 toward 1.3, 300 steps close about 63 percent of the gap, which gives roughly 1.19.
    EXPECT_GT(sun->intensity, 1.0f) << "the sun still follows the day";

    DayAndNightControl* bare = world.CreateWith<DayAndNightControl>("TanpaApaApa");
    world.StepFrames(3);
    EXPECT_GT(bare->currentTime, 0.2f) << "a control with nothing set only keeps the time";
    // Missing parts are a valid setup and must not be reported as errors.
    EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace trayek::testing

// The built "Play" scene's ambience as the game runs it headless: the day drives the scene's sun
// and its own copy of the sky, the cloud layer follows the bus, the first tile's flags, walkers
// and cows are placed and live, the bus's strobe bars run their pattern with the strobe switch,
// and a night drive has the town's street lamps lit and the headlamps' cones on the road ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/play/Ambience.h"
#include "content/world/WorldPlan.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneManager.h"
#include "game/ambience/BicycleRun.h"
#include "game/ambience/CattleController.h"
#include "game/ambience/CharacterWalk.h"
#include "game/ambience/CloudScript.h"
#include "game/ambience/ControlStrobo.h"
#include "game/ambience/DayAndNightControl.h"
#include "game/ambience/FlagAnimatedMesh.h"
#include "game/ambience/LampuJalan.h"
#include "game/ambience/SapiWalk.h"
#include "game/ambience/StroboLamp.h"
#include "game/ambience/WaypointManager.h"
#include "game/common/Tags.h"
#include "game/trip/GameManager.h"
#include "packages/waypoints/WaypointMover.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

namespace amb = content::ambience;
using eng::Vec3;

// Each test calls Start() and steps the built scene before it looks anything up. Lookups that can
// fail return null or false, and the tests check them with ASSERT because the lines after them
// dereference the result.
class AmbienceSceneTest : public PlaySceneTest {
  protected:
    // Finds the day by its path under "Suasana", not by type. The result is null both when the
    // object is missing and when it lacks the component.
    DayAndNightControl* Day() {
        eng::GameObject* o = At(std::string("Suasana/") + amb::kDayAndNight);
        return o ? o->GetComponent<DayAndNightControl>() : nullptr;
    }
    template <class T>
    std::vector<T*> All() {
        return engine().FindObjectsOfType<T>();
    }
    // The trip's first tile, where the roadside life of the first town stands.
    bool FirstTileLoaded() {
        // Polls one step at a time and returns as soon as the tile is there. After 240 steps it
        // gives up, so a tile that never loads fails the caller's ASSERT instead of hanging the
        // run.
        for (int i = 0; i < 240; ++i) {
            // Both conditions count: the scene must be reported as loaded and its lamps must be
            // findable, because the night test goes on to use the LampuJalan found here.
            if (engine().GetSystem<eng::SceneManager>()->IsSceneLoaded("Terrain 1") &&
                engine().FindObjectOfType<LampuJalan>())
                return true;
            Step(1);
        }
        return false;
    }
};

TEST_F(AmbienceSceneTest, TheDayDrivesTheScenesSunSkyAndCloudsAndTheCloudsFollowTheBus) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    Step(2);
    DayAndNightControl* day = Day();
    ASSERT_NE(day, nullptr);
    ASSERT_NE(day->directionalLight, nullptr);
    EXPECT_EQ(day->directionalLight->type, eng::LightType::Directional);
    EXPECT_EQ(eng::RenderSettings::sun(), day->directionalLight) << "the day turns the sun";
    ASSERT_NE(day->skyboxMaterial, nullptr);
    // Compares pointers, not contents: the sky in the render settings must be the very material
    // the day holds, or changes the day makes to it would not show.
    EXPECT_EQ(eng::RenderSettings::skybox(), day->skyboxMaterial);
    EXPECT_TRUE(day->skyboxMaterial->HasProperty("_Exposure"));
    ASSERT_NE(day->Cloud, nullptr);
    auto* cloudRenderer = day->Cloud->GetComponent<eng::Renderer>();
    ASSERT_NE(cloudRenderer, nullptr);
    EXPECT_TRUE(cloudRenderer->MaterialFor(0)->HasProperty("_CloudColor"));

    // The readings are taken after the first steps, so the comparison covers only the 60 steps
    // below, not any jump made while starting up.
    const float before = day->currentTime;
    const eng::Quat sunBefore = day->directionalLight->transform().rotation();
    Step(60);
    EXPECT_GT(day->currentTime, before);
    EXPECT_NE(day->directionalLight->transform().rotation(), sunBefore);
    eng::GameObject* bus = engine().FindWithTag(tag::Player);
    ASSERT_NE(bus, nullptr);
    ASSERT_NE(day->Cloud->GetComponent<CloudScript>(), nullptr);
    // Exact equality, with no tolerance: the layer must take the bus's position as it stands at
    // the end of the step. Trailing a moving bus by one frame would fail.
    EXPECT_EQ(day->Cloud->transform().position(), bus->transform().position());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(AmbienceSceneTest, TheFirstTilesFlagsWalkersCyclistAndCowsArePlacedAndLive) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    ASSERT_TRUE(FirstTileLoaded());
    // The terminal's four flags, three walkers and a cyclist in town, two villages' cows. The bus
    // halts on the road before the terminal, facing it, so that the driving camera sees the
    // flags (only flags on screen wave); a slab under it stands in for the ground.
    const content::WorldPlan& plan = content::WorldPlan::Built();
    const float x = plan.city(1).terminalX;
    const content::RoadFrame road = plan.RoadAt(x);
    eng::GameObject* slab = engine().CreateObject("Alas");
    // The slab is 4 m thick and centred 2 m below the road, so its top is level with the road's
    // centre. It reaches 30 m each way along x and z, which covers the bus standing 12 m to the
    // side.
    slab->transform().SetPosition(road.centre - Vec3(0, 2.0f, 0));
    slab->AddComponent<eng::BoxCollider>()->size = Vec3(60.0f, 4.0f, 60.0f);
    eng::GameObject* bus = engine().FindWithTag(tag::Player);
    ASSERT_NE(bus, nullptr);
    // The yaw that turns +z onto road.left. For left = (1, 0, 0), atan2(1, 0) is 90 degrees, and a
    // quarter turn about y takes +z to +x.
    const eng::Quat facing = glm::angleAxis(std::atan2(road.left.x, road.left.z), Vec3(0, 1, 0));
    auto* body = bus->GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Stands 12 m from the road's centre on the side opposite road.left, so that facing left looks
    // across the road. It starts 1 m above the slab's top and drops onto it.
    body->SetPosition(road.centre - road.left * 12.0f + Vec3(0, 1.0f, 0));
    body->SetRotation(facing);
    // The transform is given the same pose as the body, so that physics and the objects that read
    // the transform agree on where the bus is before the next step.
    bus->transform().SetPositionAndRotation(body->position(), facing);
    Step(2);
    // The counts are ASSERTs because the code below indexes bikes[0] and wanderers[0] directly.
    auto flags = All<FlagAnimatedMesh>();
    ASSERT_EQ(flags.size(), 4u);
    auto walkers = All<CharacterWalk>();
    ASSERT_EQ(walkers.size(), 3u);
    auto cows = All<CattleController>();
    ASSERT_EQ(cows.size(), 4u);
    auto bikes = All<BicycleRun>();
    ASSERT_EQ(bikes.size(), 1u);
    auto wanderers = All<SapiWalk>();
    ASSERT_EQ(wanderers.size(), 2u);
    auto* holder = engine().FindObjectOfType<WaypointManager>();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->waypoint1 && holder->waypoint2 && holder->waypoint3 && holder->waypoint4);
    const Vec3 bikeStart = bikes[0]->transform().position();
    const Vec3 cowStart = wanderers[0]->transform().position();
    std::set<std::string> bikeStates, wandererStates;

    // Kept in the same order as walkers, so that starts[i] belongs to walkers[i] in the check
    // after the loop.
    std::vector<Vec3> starts;
    for (auto* w : walkers) starts.push_back(w->transform().position());
    std::set<std::string> walkerStates, cowStates;
    // One set for each flag, so a waving flag cannot hide one that stands still. The walkers'
    // states share a single set, where one walker seen walking is enough.
    std::vector<std::set<int>> flagFrames(flags.size());
    // States and frames are sampled after every step, since a state could come and go between two
    // distant looks.
    for (int i = 0; i < 60 * 6; ++i) {
        Step(1);
        for (auto* w : walkers) walkerStates.insert(w->anim->currentStateName());
        bikeStates.insert(bikes[0]->anim->currentStateName());
        wandererStates.insert(wanderers[0]->anim->currentStateName());
        for (auto* c : cows) cowStates.insert(c->GetComponent<eng::Animator>()->currentStateName());
        for (size_t f = 0; f < flags.size(); ++f) flagFrames[f].insert(flags[f]->shownFrame());
    }
    for (size_t i = 0; i < walkers.size(); ++i) {
        ASSERT_NE(walkers[i]->mover, nullptr);
        // Measures the straight line from start to end, not the length of the path, so a walker
        // that doubles back gets credit only for its net distance.
        EXPECT_GT(glm::length(walkers[i]->transform().position() - starts[i]), 3.0f)
            << "walker " << i << " walks its path";
    }
    EXPECT_TRUE(walkerStates.count("walk"));
    EXPECT_GT(glm::length(bikes[0]->transform().position() - bikeStart), 15.0f);
    EXPECT_TRUE(bikeStates.count("Take 001"));
    EXPECT_GT(glm::length(wanderers[0]->transform().position() - cowStart), 1.0f);
    EXPECT_TRUE(wandererStates.count("walk"));
    // Every state sampled from any cow must be one of these two; a single frame in another state
    // fails.
    for (const std::string& s : cowStates) EXPECT_TRUE(s == "makan" || s == "menoleh") << s;
    for (size_t f = 0; f < flags.size(); ++f) {
        EXPECT_EQ(flags[f]->meshCacheCount, 12);
        // At least 7 different frames out of the 12 cached must have been shown.
        EXPECT_GT(flagFrames[f].size(), 6u) << "flag " << f << " waves";
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(AmbienceSceneTest, TheStrobeSwitchRunsTheBarsPatternAndStopsIt) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    Step(2);
    eng::GameObject* bus = engine().FindWithTag(tag::Player);
    ASSERT_NE(bus, nullptr);
    std::vector<StroboLamp*> bars;
    // The search covers all loaded scenes, so bars that do not hang under the player's bus are
    // left out before counting.
    for (auto* bar : All<StroboLamp>())
        if (bar->transform().IsChildOf(bus->transform())) bars.push_back(bar);
    ASSERT_EQ(bars.size(), 2u);
    for (auto* bar : bars) {
        auto* control = bar->GetComponent<ControlStrobo>();
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->shader1, nullptr);
        EXPECT_EQ(control->shader1, trip->LampuStroboOn->shader());
        // Also proves that the on and off materials use different shaders; otherwise the check
        // above could not tell them apart.
        EXPECT_NE(control->shader1, trip->LampuStroboOff->shader());
        EXPECT_FALSE(bar->enabled());
        EXPECT_EQ(bar->Animations.size(), 3u);
    }
    // The same call switches the strobe on here and off again below. The step after it lets the
    // bars become enabled before the loop asserts that they are.
    trip->TombolLampuStrobo();
    Step(1);
    // Holds the distinct combinations of map offset (z, w) and emission colour, pooled over both
    // bars. Two bars that never changed would add at most two entries, far from the nine needed.
    std::set<std::vector<float>> seen;
    for (int i = 0; i < 60 * 2; ++i) {
        Step(1);
        for (auto* bar : bars) {
            ASSERT_TRUE(bar->enabled());
            eng::Material* m = bar->GetComponent<eng::Renderer>()->MaterialFor(0);
            const eng::Vec4 s = m->GetVector("_EmissionMapScaleOffset");
            const eng::Color c = m->GetColor("_EmissionColor");
            seen.insert({s.z, s.w, c.r, c.g, c.b});
        }
    }
    EXPECT_GT(seen.size(), 8u) << "frames and colours change while the strobe is on";
    trip->TombolLampuStrobo();
    Step(2);
    for (auto* bar : bars) EXPECT_FALSE(bar->enabled());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(AmbienceSceneTest, ANightDriveHasTheStreetLampsLitAndTheHeadlampsOnTheRoadAhead) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    ASSERT_TRUE(FirstTileLoaded());
    Step(2);
    DayAndNightControl* day = Day();
    ASSERT_NE(day, nullptr);
    auto* town = engine().FindObjectOfType<LampuJalan>();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->day.get(), day) << "the tile's lamps follow the driving scene's day";
    ASSERT_FALSE(town->lamps.empty());
    // The lamps must start dark, or finding them lit later would not show that the night turned
    // them on.
    for (eng::GameObject* lamp : town->lamps) EXPECT_FALSE(lamp->activeSelf());
    // The time is a fraction of the day, with 0.5 as noon: 0.97 of 24 hours is about 23:17.
    day->SetTimeOfDay(0.97f);
    trip->TombolLampuUtama();
    Step(2);
    size_t lights = 0;
    for (eng::GameObject* lamp : town->lamps) {
        EXPECT_TRUE(lamp->activeInHierarchy());
        lights += lamp->GetComponent<eng::Light>() ? 1 : 0;
    }
    // Half the lamps are expected to carry a light, and the bound of a third leaves room for
    // rounding: 10 lamps give 5 lights against a bound of 3.
    EXPECT_GT(lights, town->lamps.size() / 3) << "every other lamp throws its light";
    day->SetTimeOfDay(0.5f);
    Step(1);
    for (eng::GameObject* lamp : town->lamps) EXPECT_FALSE(lamp->activeSelf()) << "off at noon";
    // Back to night, because the haze check and the recorded frame read further down both depend
    // on it.
    day->SetTimeOfDay(0.97f);
    Step(1);
    EXPECT_LT(eng::RenderSettings::Get().fogColor.r, 0.3f) << "the haze darkens with the sky";

    eng::GameObject* bus = engine().FindWithTag(tag::Player);
    ASSERT_NE(bus, nullptr);
    eng::GameObject* beamObject = trip->LampuNyalaDepan;
    ASSERT_NE(beamObject, nullptr);
    ASSERT_TRUE(beamObject->activeInHierarchy()) << "the lamp switch lights the beams";
    auto* beam = beamObject->GetComponent<eng::Light>();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->type, eng::LightType::Spot);

    // The road 8 to 25 m ahead of the nose lies in the cone and in reach.
    const Vec3 ahead = bus->transform().forward();
    for (float d : {8.0f, 15.0f, 25.0f}) {
        const Vec3 road = beamObject->transform().position() + ahead * d;
        // Drops the point to height 0, taken as the road surface, so the line from the lamp slopes
        // downwards. From a lamp 1 m up, the point 8 m ahead lies about 7 degrees below level.
        const Vec3 ground(road.x, 0.0f, road.z);
        const Vec3 to = ground - beamObject->transform().position();
        const float angle =
            glm::degrees(std::acos(glm::dot(glm::normalize(to), beam->direction())));
        // spotAngle spans the whole cone, so the angle from its axis is held against half of it.
        EXPECT_LT(angle, beam->spotAngle * 0.5f) << d << " m ahead";
        EXPECT_LT(glm::length(to), beam->range) << d << " m ahead";
    }
    // And the renderer hands the beam to the driving camera's pass.
    auto* render = engine().GetSystem<eng::RenderSystem>();
    ASSERT_NE(render, nullptr);
    auto* recorder = dynamic_cast<eng::NullRenderBackend*>(&render->backend());
    ASSERT_NE(recorder, nullptr);
    // The last frame is the one drawn by the latest Step. Nothing steps between that and the
    // comparison below, so the lamp's position can be matched exactly.
    const eng::CameraRecord* pass = recorder->lastFrame().Camera("Kamera");
    ASSERT_NE(pass, nullptr);
    bool beamDrawn = false;
    // No cosine is below -1, so the first condition passes only lights with a real cone value. The
    // position then picks out this beam among them.
    for (const eng::PointLightData& l : pass->lights)
        beamDrawn |= l.spotCos >= -1.0f && l.position == beamObject->transform().position();
    EXPECT_TRUE(beamDrawn);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace trayek::testing

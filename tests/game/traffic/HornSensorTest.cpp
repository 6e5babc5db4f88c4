// The horn sensor: something within 8 of its ray point, ahead or to either side, sounds the horn;
// then the sensor waits 2 to 5 seconds of frame time before it may sound it again.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/BoxCollider.h"
#include "game/traffic/hornSensor.h"
#include "tests/game/traffic/TrafficWorld.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

class HornSensorTest : public TrafficTest {
  protected:
    /// A sensor whose ray point looks along +z from 1 above the origin, with a horn clip.
    hornSensor* Sensor(bool withHorn = true) {
        eng::GameObject* car = world.Create("Car");
        eng::GameObject* point = world.Create("RayPoint");
        point->transform().SetParent(&car->transform(), false);
        point->transform().SetLocalPosition(Vec3(0, 1, 0));
        auto* s = car->AddComponent<hornSensor>();
        s->raycastPoint = &point->transform();
        if (withHorn) {
            s->horn = car->AddComponent<eng::AudioSource>();
            s->horn->playOnAwake = false;
            s->horn->clip =
                eng::AudioClip::FromFloat("klakson", std::vector<float>(800, 0.1f), 1, 8000);
        }
        return s;
    }
    eng::GameObject* Post(Vec3 at) {
        eng::GameObject* post = world.Create("Post");
        post->transform().SetPosition(at);
        post->AddComponent<eng::BoxCollider>()->size = Vec3(0.5f, 2.0f, 0.5f);
        return post;
    }
    int Honks() const { return audio->nullBackend()->CountPlays("klakson"); }
};

TEST_F(HornSensorTest, SomethingCloseAheadSoundsTheHornAndTheSensorWaits2To5Seconds) {
    hornSensor* s = Sensor();
    Post(Vec3(0, 1, 5));
    Steps(1);
    EXPECT_EQ(Honks(), 1);
    EXPECT_GE(s->waitingTime, 2.0f - 0.02f);
    EXPECT_LE(s->waitingTime, 5.0f);
    // Honks again once the waiting time has run down, and not before.
    float sinceFirst = 0.0f;
    while (Honks() == 1 && sinceFirst < 6.0f) {
        Steps(1);
        sinceFirst += 0.02f;
    }
    EXPECT_EQ(Honks(), 2);
    EXPECT_GE(sinceFirst, 2.0f - 0.03f);
    EXPECT_LE(sinceFirst, 5.0f + 0.03f);
}

TEST_F(HornSensorTest, TheSideRaysReachOffsetAndAngledAndNothingFartherThan8Counts) {
    struct Case {
        Vec3 post;
        bool honks;
    };
    // Side rays start 1 to either side and run along (k, 0, 8) of the ray point.
    const Case cases[] = {{Vec3(0, 1, 7.5f), true},     {Vec3(0, 1, 8.6f), false},
                          {Vec3(1.6f, 1, 4.5f), true},  {Vec3(-1.6f, 1, 4.5f), true},
                          {Vec3(3.0f, 1, 1.0f), false}, {Vec3(0, 4, 5.0f), false}};
    for (const Case& c : cases) {
        hornSensor* s = Sensor();
        eng::GameObject* post = Post(c.post);
        audio->nullBackend()->ClearRecords();
        Steps(1);
        EXPECT_EQ(Honks(), c.honks ? 1 : 0) << c.post.x << "," << c.post.y << "," << c.post.z;
        EXPECT_EQ(s->waitingTime > 0.0f, c.honks);
        engine().DestroyImmediate(post);
        engine().DestroyImmediate(&s->gameObject());
    }
}

TEST_F(HornSensorTest, WithoutAHornTheSensorStillWaitsAndWithoutARayPointItDoesNothing) {
    hornSensor* quiet = Sensor(false);
    Post(Vec3(0, 1, 5));
    Steps(1);
    EXPECT_GT(quiet->waitingTime, 1.9f);
    hornSensor* blind = Sensor();
    blind->raycastPoint = nullptr;
    Steps(5);
    EXPECT_EQ(Honks(), 0);
    EXPECT_FLOAT_EQ(blind->waitingTime, 0.0f);
}

TEST_F(HornSensorTest, TheRaysFollowTheLayerMask) {
    hornSensor* s = Sensor();
    eng::GameObject* post = Post(Vec3(0, 1, 5));
    post->SetLayer(9);
    s->layerMask = ~(1 << 9);
    Steps(3);
    EXPECT_EQ(Honks(), 0);
    s->layerMask = 1 << 9;
    Steps(1);
    EXPECT_EQ(Honks(), 1);
}

}  // namespace
}  // namespace trayek::testing

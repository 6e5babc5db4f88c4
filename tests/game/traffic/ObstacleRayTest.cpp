// The driver's three obstacle rays: what ahead makes it stop (a red light, a slower vehicle, any
// vehicle within 5) and what does not (a vehicle at least as fast, anything else), and which ray
// decides.
#include <ostream>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/TrafficManager.h"
#include "tests/game/traffic/TrafficWorld.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

struct AheadCase {
    const char* what;
    std::string tag;
    float gap;     // from the front point to the thing's near face
    float factor;  // the thing's speed over the car's (-1: it has no body)
    bool trigger;
    bool stops;
};

void PrintTo(const AheadCase& c, std::ostream* os) {
    *os << c.what;
}

class ObstacleAhead : public TrafficTest, public ::testing::WithParamInterface<AheadCase> {
  protected:
    ObstacleAhead() {
        Road(Vec3(0), 1600.0f);
        CarPools(2);
        Bus(Vec3(30, 0, 300));
        path = Path(Line(Vec3(0), Vec3(0, 0, 25), 30), 1, false);
    }
    TrafficManager* path = nullptr;
};

TEST_P(ObstacleAhead, DecidesWhetherTheCarStops) {
    const AheadCase& c = GetParam();
    CarAIController* d = CarOn(path, 0, 1, 15.0f);
    ASSERT_TRUE(d);
    Seconds(8.0f);  // at its speed, so that a pacing vehicle can match it
    const float speed = glm::length(d->rigbody->velocity());
    ASSERT_GT(speed, 14.5f);
    const Vec3 front = d->fwdVector;
    const Vec3 at(0.0f, d->transform().position().y, front.z + c.gap + 2.1f);
    eng::GameObject* thing = nullptr;
    if (c.factor < 0.0f) {
        thing = world.Create("Parked");
        thing->SetTag(c.tag);
        thing->transform().SetPosition(at + Vec3(0, 1, 0));
        thing->AddComponent<eng::BoxCollider>()->size = Vec3(1.8f, 1.4f, 4.2f);
    } else {
        thing = Vehicle(c.tag, at, d->rigbody, c.factor);
    }
    thing->GetComponent<eng::BoxCollider>()->isTrigger = c.trigger;
    Steps(1);
    EXPECT_EQ(d->TEMP_STOP(), c.stops);
    if (c.stops && c.factor < 1.0f) {
        Seconds(1.0f);
        EXPECT_LT(glm::length(d->rigbody->velocity()), speed * 0.6f) << "it slows down";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Things, ObstacleAhead,
    ::testing::Values(AheadCase{"SlowerCarBeyond5", "Car", 10.0f, 0.5f, false, true},
                      AheadCase{"SlowerBusBeyond5", "Player", 10.0f, 0.5f, false, true},
                      AheadCase{"SlowerTrailerBeyond5", "Trailer", 10.0f, 0.5f, false, true},
                      // A hair faster: a pacing body cannot hold the car's speed to the bit.
                      AheadCase{"AsFastCarBeyond5", "Car", 10.0f, 1.01f, false, false},
                      AheadCase{"FasterCarBeyond5", "Car", 8.0f, 1.5f, false, false},
                      AheadCase{"FasterCarWithin5", "Car", 3.0f, 1.5f, false, true},
                      AheadCase{"CarWithoutBodyBeyond5", "Car", 10.0f, -1.0f, false, true},
                      AheadCase{"RedLight", "LampuMerah", 12.0f, -1.0f, true, true},
                      AheadCase{"SolidRedLight", "LampuMerah", 12.0f, -1.0f, false, true},
                      AheadCase{"UntaggedWall", "Untagged", 10.0f, -1.0f, false, false},
                      AheadCase{"SlowUntaggedBody", "Untagged", 4.0f, 0.5f, false, false},
                      AheadCase{"OtherTrigger", "Car", 10.0f, -1.0f, true, false},
                      AheadCase{"CarBeyondTheRays", "Car", 16.0f, 0.0f, false, false}),
    [](const auto& p) { return std::string(p.param.what); });

class ObstacleRays : public ObstacleAhead {};

TEST_F(ObstacleRays, ARedLightSeenByASideRayStopsTheCarAndTheFirstRayThatHitsDecides) {
    CarAIController* d = CarOn(path, 0, 1, 15.0f);
    ASSERT_TRUE(d);
    Seconds(3.0f);
    const float z = d->fwdVector.z + 10.0f;
    // A narrow red post 1 to the car's left: only the left ray meets it.
    eng::GameObject* red = world.Create("Merah");
    red->SetTag("LampuMerah");
    red->transform().SetPosition(Vec3(-1.0f, d->fwdVector.y, z));
    auto* box = red->AddComponent<eng::BoxCollider>();
    box->size = Vec3(0.4f, 2.0f, 0.4f);
    box->isTrigger = true;
    Steps(1);
    EXPECT_TRUE(d->TEMP_STOP()) << "the left ray sees it";

    // A post straight ahead, nearer, untagged: the middle ray is cast first and decides.
    eng::GameObject* post = world.Create("Post");
    post->transform().SetPosition(Vec3(0.0f, d->fwdVector.y, d->fwdVector.z + 6.0f));
    post->AddComponent<eng::BoxCollider>()->size = Vec3(0.4f, 2.0f, 0.4f);
    Steps(1);
    EXPECT_FALSE(d->TEMP_STOP()) << "the middle ray hit something that is not in the way";
}

}  // namespace
}  // namespace trayek::testing

// Five simulated minutes of dense traffic on a closed four-lane loop with a crossroads, its
// lights and the bus, headless on real physics: every car keeps to its lane, no two cars overlap,
// and the pools stay within their limits while cars are handed out and back.
#include <algorithm>
#include <iostream>
#include <set>

#include "engine/physics/Rigidbody.h"
#include "tests/game/traffic/TrafficLoopScene.h"
#include "tests/game/traffic/TrafficWorld.h"

namespace trayek::testing {
namespace {

using TrafficLoopTest = TrafficTest;

TEST_F(TrafficLoopTest, FiveMinutesOfDenseTrafficKeepTheirLanesApartAndThePoolsWithinLimits) {
    TrafficLoopScene scene(engine());
    const float frameTime = 1.0f / 60.0f;
    const int frames = 5 * 60 * 60;
    float worstLane = 0.0f;
    int strays = 0, overlaps = 0, samples = 0, mostOut = 0, stoppedAtRed = 0;
    int64_t seen = 0;
    double speedSum = 0.0;
    int handedBack = 0;
    std::set<int64_t> before;
    for (int f = 1; f <= frames; ++f) {
        engine().Frame(frameTime);
        if (f % 10 != 0) continue;
        ++samples;
        const auto drivers = scene.Drivers();
        mostOut = std::max(mostOut, static_cast<int>(drivers.size()));
        std::set<int64_t> now;
        for (CarAIController* d : drivers) now.insert(d->gameObject().GetInstanceID());
        for (int64_t id : before) handedBack += now.count(id) ? 0 : 1;
        before = std::move(now);
        seen += static_cast<int64_t>(drivers.size());
        for (CarAIController* d : drivers) {
            const float off = LaneDistance(*scene.loop, d->movePath->w, d->transform().position(),
                                           std::max(d->movePath->targetPoint, 1));
            worstLane = std::max(worstLane, off);
            if (off > 1.5f && ++strays <= 5)
                ADD_FAILURE() << "frame " << f << ": " << d->gameObject().name() << " lane "
                              << d->movePath->w << " is " << off << " off its lane at "
                              << d->transform().position().x << "," << d->transform().position().z;
            const eng::Vec3 p = d->transform().position();
            speedSum += glm::length(d->rigbody->velocity());
            if (d->TEMP_STOP() && glm::length(d->rigbody->velocity()) < 0.5f &&
                std::fabs(p.x - 200.0f) < 12.0f && std::fabs(p.z) < 25.0f)
                ++stoppedAtRed;
        }
        for (size_t i = 0; i < drivers.size(); ++i)
            for (size_t j = i + 1; j < drivers.size(); ++j) {
                const eng::GameObject& a = drivers[i]->gameObject();
                const eng::GameObject& b = drivers[j]->gameObject();
                if (glm::length(a.transform().position() - b.transform().position()) > 8.0f)
                    continue;
                if (CarsOverlap(a, b, 0.1f) && ++overlaps <= 5)
                    ADD_FAILURE() << "frame " << f << ": " << a.name() << " overlaps " << b.name()
                                  << " at " << a.transform().position().x << ","
                                  << a.transform().position().z;
            }
        int out = 0;
        for (const RecycleBin& bin : scene.pools->Pools) {
            ASSERT_LE(bin.ObjectCount(), bin.MaxItems) << bin.label;
            ASSERT_LE(bin.StoredCount(), bin.ObjectCount()) << bin.label;
            out += bin.ObjectCount() - bin.StoredCount();
        }
        ASSERT_EQ(out, static_cast<int>(drivers.size())) << "every car out is a driven one";
    }
    std::cout << "cars out: most " << mostOut << ", mean " << seen / samples
              << "; worst lane offset " << worstLane << " m; strays " << strays << ", overlaps "
              << overlaps << "; samples of a car waiting at the red head " << stoppedAtRed
              << "; mean speed " << speedSum / static_cast<double>(seen)
              << " m/s; cars handed back (at least) " << handedBack << "\n";
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(overlaps, 0);
    EXPECT_GT(mostOut, 120) << "dense traffic";
    EXPECT_GT(stoppedAtRed, 0) << "the lights held traffic";
    EXPECT_GT(speedSum / static_cast<double>(seen), 3.0) << "the traffic moves";
    EXPECT_GT(handedBack, 0) << "cars went back to their pools and others came out";
}

}  // namespace
}  // namespace trayek::testing

// Minutes of dense traffic on a closed four-lane loop round the bus, with a crossroads, its lights
// and a crossing road, headless on real physics: every car keeps to its lane, no two cars
// overlap, and the pools stay within their limits while cars are handed out and back.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

#include "engine/physics/Rigidbody.h"
#include "tests/game/traffic/TrafficLoopScene.h"
#include "tests/game/traffic/TrafficWorld.h"

namespace trayek::testing {
namespace {

// Soak fills one of these and ExpectHealthy judges it after the run. The sample counters grow by
// one per car per checked frame, not per event: at six samples a second, a car held two seconds at
// a red light adds 12 to waitingAtRed.
struct SoakFigures {
    int mostOut = 0, meanOut = 0;
    float worstLane = 0.0f;
    int strays = 0, overlaps = 0;
    int waitingAtRed = 0;    // samples of a car standing, told to stop, before the crossroads
    int crossingLoop = 0;    // samples of a loop car inside the crossroads
    int crossingSilang = 0;  // samples of a crossing-road car inside it
    int handedBack = 0;      // cars gone back to their pools (at least)
    double meanSpeed = 0.0;
};

class TrafficLoopTest : public TrafficTest {
  protected:
    /// Runs the scene for `minutes` of 1/60 s frames, checking every tenth frame.
    SoakFigures Soak(LajurTraffic side, float minutes) {
        TrafficLoopOptions options;
        options.side = side;
        TrafficLoopScene scene(engine(), options);
        const float R = options.radius;
        SoakFigures fig;
        // Five minutes give 18000 frames and 1800 samples. `minutes` must cover at least ten
        // frames, because the mean below divides by `samples`.
        const int frames = static_cast<int>(minutes * 60.0f * 60.0f);
        int samples = 0;
        int64_t seen = 0;
        double speedSum = 0.0;
        // Ids of the cars out at the previous sample. An id absent from the current set counts as
        // handed back, so a car that returns and comes out again between two samples is missed.
        std::set<int64_t> before;
        for (int f = 1; f <= frames; ++f) {
            engine().Frame(1.0f / 60.0f);
            if (f % 10 != 0) continue;
            ++samples;
            const auto drivers = scene.Drivers();
            fig.mostOut = std::max(fig.mostOut, static_cast<int>(drivers.size()));
            seen += static_cast<int64_t>(drivers.size());
            std::set<int64_t> now;
            for (CarAIController* d : drivers) now.insert(d->gameObject().GetInstanceID());
            for (int64_t id : before) fig.handedBack += now.count(id) ? 0 : 1;
            before = std::move(now);

            for (CarAIController* d : drivers) {
                const TrafficManager* lane = d->movePath->trafficManager.get();
                EXPECT_TRUE(lane);
                if (!lane) continue;
                const eng::Vec3 p = d->transform().position();
                // The target column centres the search: target 10 measures the segments from
                // column 7 to column 14. Column 0 would switch the window off and measure the
                // whole lane, hence the floor of 1.
                const float off =
                    LaneDistance(*lane, d->movePath->w, p, std::max(d->movePath->targetPoint, 1));
                fig.worstLane = std::max(fig.worstLane, off);
                // The increment runs only for a car over the limit, so every stray sample is
                // counted but only the first five are reported.
                if (off > 1.5f && ++fig.strays <= 5)
                    ADD_FAILURE() << "frame " << f << ": " << d->gameObject().name() << " lane "
                                  << d->movePath->w << " is " << off << " off its lane at " << p.x
                                  << "," << p.z;
                const float speed = glm::length(d->rigbody->velocity());
                speedSum += speed;
                const bool onLoop = lane == scene.loop;
                // A 16 by 16 square centred on (R, 0), where the crossing road meets the loop's
                // straight.
                const bool inside = std::fabs(p.x - R) < 8.0f && std::fabs(p.z) < 8.0f;
                if (inside) (onLoop ? fig.crossingLoop : fig.crossingSilang)++;
                // The stop flag alone would also count cars still braking, so the car must be
                // nearly at rest too, in the band between the crossroads square and 25 from its
                // centre.
                if (d->TEMP_STOP() && speed < 0.5f && std::fabs(p.x - R) < 25.0f &&
                    std::fabs(p.z) < 25.0f && !inside)
                    ++fig.waitingAtRed;
            }
            for (size_t i = 0; i < drivers.size(); ++i)
                for (size_t j = i + 1; j < drivers.size(); ++j) {
                    const eng::GameObject& a = drivers[i]->gameObject();
                    const eng::GameObject& b = drivers[j]->gameObject();
                    // Cheap rejection before the box test. The largest body, 2.0 by 4.8, reaches
                    // 2.6 from its centre, so two cars can't touch beyond 5.2.
                    if (glm::length(a.transform().position() - b.transform().position()) > 8.0f)
                        continue;
                    // The slack takes 0.05 off each side of both boxes: two parallel cars 1.8 wide
                    // count as overlapping only once their centres are within 1.7 sideways.
                    if (CarsOverlap(a, b, 0.1f) && ++fig.overlaps <= 5)
                        ADD_FAILURE() << "frame " << f << ": " << a.name() << " overlaps "
                                      << b.name() << " at " << a.transform().position().x << ","
                                      << a.transform().position().z;
                }
            int out = 0;
            for (const RecycleBin& bin : scene.pools->Pools) {
                EXPECT_LE(bin.ObjectCount(), bin.MaxItems) << bin.label;
                EXPECT_LE(bin.StoredCount(), bin.ObjectCount()) << bin.label;
                out += bin.ObjectCount() - bin.StoredCount();
            }
            // Drivers() lists only active cars with an enabled driver, so a car taken from its bin
            // but left inactive or undriven breaks this equality.
            EXPECT_EQ(out, static_cast<int>(drivers.size())) << "every car out is a driven one";
        }
        fig.meanOut = static_cast<int>(seen / samples);
        // Averaged over car samples, not over frames. If no car was ever out, this is 0/0, a NaN,
        // which fails the speed check.
        fig.meanSpeed = speedSum / static_cast<double>(seen);
        std::cout << "cars out: most " << fig.mostOut << ", mean " << fig.meanOut
                  << "; worst lane offset " << fig.worstLane << " m; strays " << fig.strays
                  << ", overlaps " << fig.overlaps << "; samples waiting at red "
                  << fig.waitingAtRed << ", in the crossroads " << fig.crossingLoop << " (loop) "
                  << fig.crossingSilang << " (crossing road); mean speed " << fig.meanSpeed
                  << " m/s; cars handed back (at least) " << fig.handedBack << "\n";
        return fig;
    }
    // Zero strays and overlaps would also hold on an empty or frozen road, so the remaining checks
    // demand that traffic was dense, moved, stopped, crossed and was recycled. The pools allow 20
    // labels times 8 cars, 160 in all, so more than 120 means over three quarters were out at
    // once.
    static void ExpectHealthy(const SoakFigures& fig) {
        EXPECT_EQ(fig.strays, 0);
        EXPECT_EQ(fig.overlaps, 0);
        EXPECT_GT(fig.mostOut, 120) << "dense traffic";
        EXPECT_GT(fig.waitingAtRed, 0) << "the lights held traffic";
        EXPECT_GT(fig.crossingLoop, 0) << "the loop's traffic went through on green";
        EXPECT_GT(fig.crossingSilang, 0) << "so did the crossing road's";
        EXPECT_GT(fig.meanSpeed, 3.0) << "the traffic moves";
        EXPECT_GT(fig.handedBack, 0) << "cars went back to their pools and others came out";
    }
};

TEST_F(TrafficLoopTest, FiveMinutesOfDenseLeftHandTrafficKeepTheirLanesApartAndThePoolsInLimits) {
    ExpectHealthy(Soak(LajurTraffic::LajurKiri, 5.0f));
}

// The shorter run has 360 samples in which to meet the same thresholds, including a car handed
// back and both roads crossing.
TEST_F(TrafficLoopTest, AMinuteOfDenseRightHandTrafficUnderTheOtherLightSet) {
    ExpectHealthy(Soak(LajurTraffic::LajurKanan, 1.0f));
}

}  // namespace
}  // namespace trayek::testing

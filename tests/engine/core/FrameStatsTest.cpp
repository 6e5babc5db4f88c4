// Frame statistics from known frame times: nearest-rank percentiles, the worst frame, stage
// means, draws per frame and the report.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"

using namespace eng;

namespace {

// Builds samples with chosen stage times and feeds them to FrameStats, so that percentiles, means
// and the report can be checked against numbers worked out by hand. A frame's time is the sum of
// its stages; this helper fills two of them. The last test uses measured engine frames instead and
// can therefore check only bounds.
FrameSample Frame(double updateSeconds, double renderSeconds = 0.0, int draws = 0,
                  int64_t triangles = 0) {
    FrameSample f;
    f.stageSeconds[static_cast<size_t>(FrameStage::Updates)] = updateSeconds;
    f.stageSeconds[static_cast<size_t>(FrameStage::RenderCameras)] = renderSeconds;
    f.drawCalls = draws;
    f.triangles = triangles;
    return f;
}

TEST(FrameStats, PercentilesOfKnownFrameTimesUseTheNearestRank) {
    FrameStats stats;
    // With no frames added the median is 0 rather than an error.
    EXPECT_EQ(stats.medianFrameTime(), 0.0);
    // 1 ms .. 100 ms, added out of order; one frame's time is the sum of its stages.
    for (int i = 100; i >= 1; --i) stats.Add(Frame(0.0005 * i, 0.0005 * i));
    EXPECT_EQ(stats.frames(), 100);
    EXPECT_NEAR(stats.medianFrameTime(), 0.050, 1e-6);
    // Rank 0.99 × 100 = 99 in sorted order is the 99 ms frame. A fraction of 0 gives the first
    // rank, the 1 ms frame.
    EXPECT_NEAR(stats.FrameTimePercentile(0.99), 0.099, 1e-6);
    EXPECT_NEAR(stats.FrameTimePercentile(1.0), 0.100, 1e-6);
    EXPECT_NEAR(stats.FrameTimePercentile(0.0), 0.001, 1e-6);
    EXPECT_NEAR(stats.worstFrameTime(), 0.100, 1e-9);
    // The numbers 1 to 100 average 50.5, and 50.5 × 0.5 ms = 25.25 ms for each of the two stages.
    EXPECT_NEAR(stats.MeanStageSeconds(FrameStage::Updates), 0.02525, 1e-9);
    EXPECT_NEAR(stats.MeanStageSeconds(FrameStage::RenderCameras), 0.02525, 1e-9);
    EXPECT_EQ(stats.MeanStageSeconds(FrameStage::Present), 0.0);
}

TEST(FrameStats, OneSlowFrameInAHundredShowsInTheWorstButNotTheMedian) {
    FrameStats stats;
    for (int i = 0; i < 99; ++i) stats.Add(Frame(0.016, 0.0, 10, 1000));
    stats.Add(Frame(0.250, 0.0, 30, 5000));
    EXPECT_NEAR(stats.medianFrameTime(), 0.016, 1e-6);
    // The slow frame holds rank 100, so rank 99 is still a 16 ms frame.
    EXPECT_NEAR(stats.FrameTimePercentile(0.99), 0.016, 1e-6);
    EXPECT_NEAR(stats.worstFrameTime(), 0.250, 1e-9);
    // (99 × 10 + 30) / 100 = 10.2 draws, and (99 × 1000 + 5000) / 100 = 1040 triangles.
    EXPECT_NEAR(stats.meanDrawCalls(), 10.2, 1e-9);
    EXPECT_NEAR(stats.meanTriangles(), 1040.0, 1e-9);
    const std::string report = stats.Report();
    EXPECT_NE(report.find("100 frames"), std::string::npos) << report;
    EXPECT_NE(report.find("median 16.000 ms, 99th percentile 16.000 ms, worst 250.000 ms"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("10.2 draw calls, 1040 triangles"), std::string::npos) << report;
    EXPECT_NE(report.find("peak resident memory: "), std::string::npos) << report;
    for (FrameStage s : kFrameStages)
        EXPECT_NE(report.find(std::string(FrameStageName(s))), std::string::npos) << report;
    EXPECT_GT(FrameStats::PeakResidentBytes(), 1 << 20);
}

TEST(FrameStats, AnEnginesFramesFeedTheirStageTimes) {
    Engine engine;
    FrameStats stats;
    for (int i = 0; i < 5; ++i) {
        engine.Frame(1.0f / 60.0f);
        // The stage times have to be added after each frame, as the engine reports those of its
        // latest one.
        stats.Add({engine.stageSeconds(), 0, 0});
    }
    EXPECT_EQ(stats.frames(), 5);
    EXPECT_GT(stats.worstFrameTime(), 0.0);
    EXPECT_GE(stats.worstFrameTime(), stats.medianFrameTime());
}

}  // namespace

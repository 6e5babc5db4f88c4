// Frame statistics of a run: frame times (median, 99th percentile, worst), the CPU time each
// frame stage took, draw calls and triangles per frame, and the process's peak resident memory.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FrameStage.h"

namespace eng {

/// What one frame cost: its stages' CPU times and what it drew.
struct FrameSample {
    std::array<double, kFrameStageCount> stageSeconds{};
    int drawCalls = 0;
    int64_t triangles = 0;
};

class FrameStats {
  public:
    /// Frame times kept for the percentiles: the most recent ones when a run is longer (about
    /// 4.8 hours at 60 frames a second).
    static constexpr size_t kKeptFrames = size_t{1} << 20;

    /// Counts one frame; its time is the sum of its stages.
    void Add(const FrameSample& frame);
    void Clear();

    int64_t frames() const { return frames_; }
    /// The frame time below which a share `p` (0..1) of the kept frames lie (nearest rank), in
    /// seconds; 0 before the first frame.
    double FrameTimePercentile(double p) const;
    double medianFrameTime() const { return FrameTimePercentile(0.5); }
    double worstFrameTime() const { return worst_; }
    /// Mean CPU seconds per frame of one stage.
    double MeanStageSeconds(FrameStage stage) const;
    double meanDrawCalls() const;
    double meanTriangles() const;

    /// The report `--stats` and the console's `stats` print, several lines ending in a newline.
    std::string Report() const;
    /// A few short lines for the on-screen overlay.
    std::string Summary() const;

    /// The process's peak resident memory so far, in bytes (0 when the system does not say).
    static int64_t PeakResidentBytes();

  private:
    std::vector<float> times_;  // seconds, a ring once full
    size_t next_ = 0;
    int64_t frames_ = 0;
    double worst_ = 0.0;
    std::array<double, kFrameStageCount> stageTotals_{};
    double drawCallTotal_ = 0.0;
    double triangleTotal_ = 0.0;
};

}  // namespace eng

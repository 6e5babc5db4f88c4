// Frame statistics: nearest-rank percentiles over the kept frame times, means of the rest.
#include "engine/core/FrameStats.h"

#include <sys/resource.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace eng {

// Accumulates frame samples into running totals and a bounded history of frame times, then turns
// them into percentiles, means and printable text. Add feeds all of this state. The means divide a
// total by the frame count and the worst time is a running maximum, so both still reflect frames
// that the history has already dropped; percentiles look at the kept times alone. Report and
// Summary format these figures in milliseconds and megabytes.
void FrameStats::Add(const FrameSample& frame) {
    double total = 0.0;
    for (size_t i = 0; i < frame.stageSeconds.size(); ++i) {
        total += frame.stageSeconds[i];
        stageTotals_[i] += frame.stageSeconds[i];
    }
    // While the buffer grows, next_ stays 0, so the first overwrite hits the oldest frame. From
    // then on next_ marks the oldest entry and wraps at kKeptFrames.
    if (times_.size() < kKeptFrames) {
        times_.push_back(static_cast<float>(total));
    } else {
        times_[next_] = static_cast<float>(total);
        next_ = (next_ + 1) % kKeptFrames;
    }
    worst_ = std::max(worst_, total);
    drawCallTotal_ += frame.drawCalls;
    triangleTotal_ += static_cast<double>(frame.triangles);
    ++frames_;
}

void FrameStats::Clear() {
    *this = FrameStats();
}

double FrameStats::FrameTimePercentile(double p) const {
    if (times_.empty()) return 0.0;
    // nth_element reorders its input, and times_ has to keep its ring order for Add, so the
    // selection runs on a copy.
    std::vector<float> sorted = times_;
    p = std::clamp(p, 0.0, 1.0);
    const size_t n = sorted.size();
    // The rank counts from 1. With 10 frames, p = 0.5 gives rank 5, and p = 0.99 gives ceil(9.9) =
    // 10, the slowest frame. p = 0 gives rank 0, which the clamp lifts to 1, the fastest.
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
    rank = std::clamp<size_t>(rank, 1, n);
    // One element in its sorted place is enough, which takes linear time on average instead of a
    // full sort.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(rank - 1), sorted.end());
    return sorted[rank - 1];
}

double FrameStats::MeanStageSeconds(FrameStage stage) const {
    return frames_ ? stageTotals_[static_cast<size_t>(stage)] / static_cast<double>(frames_) : 0.0;
}

double FrameStats::meanDrawCalls() const {
    return frames_ ? drawCallTotal_ / static_cast<double>(frames_) : 0.0;
}

double FrameStats::meanTriangles() const {
    return frames_ ? triangleTotal_ / static_cast<double>(frames_) : 0.0;
}

int64_t FrameStats::PeakResidentBytes() {
#ifdef __EMSCRIPTEN__
    // A page's memory only ever grows, so its size now is its peak.
    return static_cast<int64_t>(emscripten_get_heap_size());
#else
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<int64_t>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
#endif
}

std::string FrameStats::Report() const {
    std::string s = fmt::format("frame statistics: {} frames\n", frames_);
    s += fmt::format("  frame time: median {:.3f} ms, 99th percentile {:.3f} ms, worst {:.3f} ms\n",
                     medianFrameTime() * 1e3, FrameTimePercentile(0.99) * 1e3, worst_ * 1e3);
    s += fmt::format("  per frame: {:.1f} draw calls, {:.0f} triangles\n", meanDrawCalls(),
                     meanTriangles());
    s += fmt::format("  peak resident memory: {:.1f} MB\n",
                     static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0));
    s += "  CPU time per frame by stage (mean ms):\n";
    for (FrameStage stage : kFrameStages)
        s += fmt::format("    {:<18} {:8.3f}\n", FrameStageName(stage),
                         MeanStageSeconds(stage) * 1e3);
    return s;
}

std::string FrameStats::Summary() const {
    // Each value is a mean over the same frame count, so adding two stages gives the mean of their
    // combined time.
    auto ms = [&](FrameStage st) { return MeanStageSeconds(st) * 1e3; };
    return fmt::format(
        "{} frames  median {:.2f} ms  p99 {:.2f} ms  worst {:.2f} ms\n"
        "fixed+physics {:.2f}  updates {:.2f}  UI {:.2f}  render {:.2f}  present {:.2f} ms\n"
        "{:.0f} draw calls  {:.0f} triangles  peak {:.0f} MB",
        frames_, medianFrameTime() * 1e3, FrameTimePercentile(0.99) * 1e3, worst_ * 1e3,
        ms(FrameStage::FixedSteps), ms(FrameStage::Updates) + ms(FrameStage::LateUpdates),
        ms(FrameStage::PointerEvents) + ms(FrameStage::RenderCanvases),
        ms(FrameStage::Effects) + ms(FrameStage::RenderCameras), ms(FrameStage::Present),
        meanDrawCalls(), meanTriangles(),
        static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0));
}

}  // namespace eng

// The frame schedule.
#include "engine/platform/FramePacer.h"

namespace eng {

void FramePacer::SetTargetFrameRate(int fps) {
    if (fps != fps_) Reset();
    fps_ = fps;
}

double FramePacer::FrameDone(double now) {
    if (fps_ <= 0) return 0.0;
    if (!started_) {
        started_ = true;
        next_ = now;
        return 0.0;
    }
    next_ += 1.0 / fps_;
    if (now >= next_) {
        // Late: go on at once and count the period from here, rather than rushing to catch up.
        next_ = now;
        return 0.0;
    }
    return next_ - now;
}

}  // namespace eng

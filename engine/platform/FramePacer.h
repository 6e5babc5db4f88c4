// Paces frames to a target rate: each frame gets a deadline one period after the last; a frame
// that ran late starts a new schedule instead of rushing to catch up.
#pragma once

namespace eng {

class FramePacer {
  public:
    /// Frames per second; <= 0 turns pacing off.
    void SetTargetFrameRate(int fps);
    int targetFrameRate() const { return fps_; }
    /// Called when a frame is done at time `now` (seconds); returns how long to wait before the
    /// next frame may start (0 when late or unpaced).
    double FrameDone(double now);
    /// Forgets the schedule (after a pause, or when the rate changes).
    void Reset() { started_ = false; }

  private:
    int fps_ = 0;
    bool started_ = false;
    double next_ = 0;
};

}  // namespace eng

// An operation that completes over several frames (scene loads and unloads).
#pragma once
#include <functional>

namespace eng {

class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    /// 0..1; a scene load waiting for activation stays at 0.9.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// When false, a scene load stops at 0.9 until it is set back to true.
    bool allowSceneActivation = true;
    /// Called once, on the main thread, when the operation is done.
    std::function<void()> completed;

    void SetProgress(float p) { progress_ = p; }
    void Finish() {
        progress_ = 1.0f;
        done_ = true;
        if (completed) completed();
    }

  private:
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace eng

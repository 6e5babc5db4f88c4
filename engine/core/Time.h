// Frame time as game code reads it. Inside FixedUpdate, deltaTime is the fixed step.
#pragma once
#include <cstdint>

namespace eng {

struct TimeState {
    float deltaTime = 0.0f;  // scaled, clamped frame time (the fixed step inside fixed steps)
    float unscaledDeltaTime = 0.0f;  // clamped, not scaled
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    double time = 0.0;          // scaled time since start
    double unscaledTime = 0.0;  // real time since start
    double fixedTime = 0.0;     // scaled time of the last fixed step
    int64_t frameCount = 0;
    bool inFixedStep = false;
    float frameDeltaTime =
        0.0f;  // the scaled frame time, kept while a fixed step overrides deltaTime
};

/// Static accessors for the current engine's time.
class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static int64_t frameCount();
};

}  // namespace eng

// Static time accessors over the current engine.
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace eng {
namespace {
// Reads and changes the TimeState of the current engine, which is looked up again on every call,
// so nothing is cached here.
TimeState& T() {
    return Engine::Current().time();
}
}  // namespace

float Time::deltaTime() {
    return T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float s) {
    // Zero or a negative step is ignored and the old one stays.
    if (s > 0.0f) T().fixedDeltaTime = s;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float s) {
    T().timeScale = s < 0.0f ? 0.0f : s;
}
float Time::time() {
    // Within a fixed step this follows the fixed clock, to match deltaTime there.
    return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time);
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(T().fixedTime);
}
int64_t Time::frameCount() {
    return T().frameCount;
}

}  // namespace eng

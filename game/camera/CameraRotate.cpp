// The glance-aside turns, each a stepped routine of one 5-degree step per frame.
#include "game/camera/CameraRotate.h"

#include "engine/core/Reflect.h"

namespace trayek {

namespace {
// Starts a routine for each button call, turning the object about its local vertical axis. The
// outward turns run a fixed number of steps, while the return turns test the angle before each
// step and can end early.
constexpr float kStep = 5.0f;
constexpr int kSteps = 10;
}  // namespace

void CameraRotate::Register() {
    eng::Reflect<CameraRotate>("CameraRotate")
        .Field("isRotating", &CameraRotate::isRotating)
        .Method("KeKanan", &CameraRotate::KeKanan)
        .Method("NoKanan", &CameraRotate::NoKanan)
        .Method("KeKiri", &CameraRotate::KeKiri)
        .Method("NoKiri", &CameraRotate::NoKiri);
}

void CameraRotate::KeKanan() {
    StartRoutine(TurnOut(kStep));
}
void CameraRotate::NoKanan() {
    StartRoutine(TurnBack(-kStep));
}
void CameraRotate::KeKiri() {
    StartRoutine(TurnOut(-kStep));
}
void CameraRotate::NoKiri() {
    StartRoutine(TurnBack(kStep));
}

eng::Routine CameraRotate::TurnOut(float step) {
    isRotating = true;
    for (int i = 0; i < kSteps; ++i) {
        transform().Rotate(eng::Vec3(0.0f, step, 0.0f), eng::Space::Self);
        co_await eng::NextFrame();
    }
    isRotating = false;
}

eng::Routine CameraRotate::TurnBack(float step) {
    isRotating = true;
    for (int i = 0; i < kSteps; ++i) {
        // Truncated, not rounded: 0.9 degrees counts as straight ahead, 359.9 does not.
        if (static_cast<int>(transform().localEulerAngles().y) == 0) break;
        transform().Rotate(eng::Vec3(0.0f, step, 0.0f), eng::Space::Self);
        co_await eng::NextFrame();
    }
    isRotating = false;
}

}  // namespace trayek

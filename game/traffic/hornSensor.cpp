// The horn sensor's three rays fan out left, ahead and right of its ray point. The waiting time
// runs down with the frame time, so the horn can sound again once it has passed.
#include "game/traffic/hornSensor.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/RaycastHit.h"

namespace trayek {
namespace {

constexpr float kHornDistance = 8.0f;

}  // namespace

void hornSensor::Update() {
    waitingTime = std::max(0.0f, waitingTime - eng::Time::deltaTime());
    // While waiting no ray could sound the horn: save the casts.
    if (!raycastPoint || waitingTime > 0.0f) return;
    for (int k = -1; k <= 1; ++k) {
        rotate = static_cast<float>(k);
        posisi = static_cast<float>(k);
        const eng::Vec3 origin = raycastPoint->TransformPoint(eng::Vec3(posisi, 0.0f, 0.0f));
        const eng::Vec3 dir = raycastPoint->TransformDirection(eng::Vec3(rotate, 0.0f, lentgh));
        eng::RaycastHit hit;
        if (eng::Physics::Raycast(origin, dir, hit, lentgh, layerMask) &&
            hit.distance < kHornDistance && waitingTime == 0.0f) {
            waitingTime = eng::Random::Range(2.0f, 5.0f);
            if (horn) horn->Play();
        }
    }
}

void hornSensor::Register() {
    eng::Reflect<hornSensor>("hornSensor")
        .Field("raycastPoint", &hornSensor::raycastPoint)
        .Field("layerMask", &hornSensor::layerMask)
        .Field("horn", &hornSensor::horn)
        .Field("waitingTime", &hornSensor::waitingTime)
        .Field("lentgh", &hornSensor::lentgh);
}

}  // namespace trayek

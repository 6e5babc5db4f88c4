// A pooled particle effect. The time-out counts from switching on, so it also runs for copies the
// pool creates; switching off ends it with the object.
#include "game/pooling/ParticleSystemRecycler.h"

#include "engine/core/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/pooling/RecyclerExtensions.h"

namespace trayek {

void ParticleSystemRecycler::Awake() {
    particles_ = GetComponent<eng::ParticleSystem>();
}

void ParticleSystemRecycler::OnEnable() {
    if (TimeOut > 0.0f) StartRoutine(ReturnAfterTimeOut());
}

eng::Routine ParticleSystemRecycler::ReturnAfterTimeOut() {
    co_await eng::WaitSeconds(TimeOut);
    Recycle(&gameObject());
}

void ParticleSystemRecycler::OnSpawn() {
    if (AutoPlay && particles_) particles_->Play(true);
}

void ParticleSystemRecycler::OnRecycle() {
    if (particles_) particles_->Stop(true);
}

void ParticleSystemRecycler::Register() {
    eng::Reflect<ParticleSystemRecycler>("ParticleSystemRecycler")
        .Field("AutoPlay", &ParticleSystemRecycler::AutoPlay)
        .Field("TimeOut", &ParticleSystemRecycler::TimeOut);
}

}  // namespace trayek

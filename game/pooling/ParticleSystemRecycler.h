// A pooled particle effect: plays when handed out, stops when handed back, and hands itself back
// after its time-out.
#pragma once
#include "engine/core/Component.h"
#include "game/pooling/IPooled.h"

namespace eng {
class ParticleSystem;
}

namespace trayek {

class ParticleSystemRecycler : public eng::Component, public IPooled {
  public:
    bool AutoPlay = true;  // play the particles when handed out
    float TimeOut = 0.0f;  // seconds switched on before handing itself back; 0 = never

    void Awake() override;
    void OnEnable() override;
    void OnSpawn() override;
    void OnRecycle() override;

    eng::ParticleSystem* particles() const { return particles_; }

    static void Register();

  private:
    eng::Routine ReturnAfterTimeOut();
    eng::ParticleSystem* particles_ = nullptr;
};

}  // namespace trayek

// Crossroads lights: the shared cycle over 4 heads.
#include "game/traffic/Perempatan.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace trayek {

// Bundles the red and green objects into head order each frame and lets the shared cycle advance
// timer and switch them. Position decides the turn: the pairs go green at 0, 13, 26 and 39 s, and
// reordering the array reorders the phases.
void Perempatan::Update() {
    const JunctionHeadObjects heads[] = {
        {Merah1, Hijau1}, {Merah2, Hijau2}, {Merah3, Hijau3}, {Merah4, Hijau4}};
    kCycle.Step(timer, eng::Time::deltaTime(), heads);
}

void Perempatan::Register() {
    eng::Reflect<Perempatan>("Perempatan")
        .Field("Merah1", &Perempatan::Merah1)
        .Field("Hijau1", &Perempatan::Hijau1)
        .Field("Merah2", &Perempatan::Merah2)
        .Field("Hijau2", &Perempatan::Hijau2)
        .Field("Merah3", &Perempatan::Merah3)
        .Field("Hijau3", &Perempatan::Hijau3)
        .Field("Merah4", &Perempatan::Merah4)
        .Field("Hijau4", &Perempatan::Hijau4)
        .Field("timer", &Perempatan::timer);
}

}  // namespace trayek

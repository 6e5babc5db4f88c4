// T-junction lights: the shared cycle over 3 heads.
#include "game/traffic/Pertigaan.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace trayek {

// Passes the three red and green pairs to the shared cycle each frame, which moves timer on and
// switches them. Array order is phase order: green begins at 0, 13 and 26 s, and the timer resets
// at 36 s.
void Pertigaan::Update() {
    const JunctionHeadObjects heads[] = {{Merah1, Hijau1}, {Merah2, Hijau2}, {Merah3, Hijau3}};
    kCycle.Step(timer, eng::Time::deltaTime(), heads);
}

void Pertigaan::Register() {
    eng::Reflect<Pertigaan>("Pertigaan")
        .Field("Merah1", &Pertigaan::Merah1)
        .Field("Hijau1", &Pertigaan::Hijau1)
        .Field("Merah2", &Pertigaan::Merah2)
        .Field("Hijau2", &Pertigaan::Hijau2)
        .Field("Merah3", &Pertigaan::Merah3)
        .Field("Hijau3", &Pertigaan::Hijau3)
        .Field("timer", &Pertigaan::timer);
}

}  // namespace trayek

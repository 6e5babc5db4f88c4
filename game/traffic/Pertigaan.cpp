// T-junction cycle: 10 s green per head with 3 s all red between; a frame that passes 36 s only
// resets the timer, and the first head turns green on the next frame.
#include "game/traffic/Pertigaan.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/traffic/JunctionHead.h"

namespace trayek {

void Pertigaan::Update() {
    timer += eng::Time::deltaTime();
    const float t = timer;
    if (t >= 36.0f)
        timer = 0.0f;
    else if (t >= 26.0f)
        Show(3);
    else if (t >= 23.0f)
        Show(0);
    else if (t >= 13.0f)
        Show(2);
    else if (t >= 10.0f)
        Show(0);
    else if (t >= 0.0f)
        Show(1);
}

void Pertigaan::Show(int green) {
    ShowJunctionHead(Merah1, Hijau1, green == 1);
    ShowJunctionHead(Merah2, Hijau2, green == 2);
    ShowJunctionHead(Merah3, Hijau3, green == 3);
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

// Crossroads cycle: 10 s green per head with 3 s all red between; a frame that passes 49 s only
// resets the timer, and the first head turns green on the next frame.
#include "game/traffic/Perempatan.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/traffic/JunctionHead.h"

namespace trayek {

void Perempatan::Update() {
    timer += eng::Time::deltaTime();
    const float t = timer;
    if (t >= 49.0f)
        timer = 0.0f;
    else if (t >= 39.0f)
        Show(4);
    else if (t >= 36.0f)
        Show(0);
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

void Perempatan::Show(int green) {
    ShowJunctionHead(Merah1, Hijau1, green == 1);
    ShowJunctionHead(Merah2, Hijau2, green == 2);
    ShowJunctionHead(Merah3, Hijau3, green == 3);
    ShowJunctionHead(Merah4, Hijau4, green == 4);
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

// Switched on a change only, so a frame costs one comparison.
#include "game/ambience/LampuJalan.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/ambience/DayAndNightControl.h"

namespace trayek {

// Looks up the day control once, then compares its clock with the last state applied each frame
// and switches the lamps when they differ. Without a day control, Update returns early.
void LampuJalan::Start() {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    day = eng::Ref<DayAndNightControl>(engine ? engine->FindObjectOfType<DayAndNightControl>()
                                              : nullptr);
    // Applies the present hour at once instead of waiting for the next update.
    Update();
}

void LampuJalan::Update() {
    const DayAndNightControl* d = day.get();
    if (!d) return;
    const int now = DayAndNightControl::IsDark(d->currentTime) ? 1 : 0;
    // lit_ starts at -1, so the first comparison always differs and sets the lamps.
    if (now == lit_) return;
    lit_ = now;
    for (eng::GameObject* lamp : lamps)
        if (lamp) lamp->SetActive(now == 1);
}

void LampuJalan::Register() {
    eng::Reflect<LampuJalan>("LampuJalan").Field("lamps", &LampuJalan::lamps);
}

}  // namespace trayek

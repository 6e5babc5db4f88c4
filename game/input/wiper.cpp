// The arms wipe while their animators run; switching off freezes them where they are.
#include "game/input/wiper.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflect.h"

namespace trayek {

void wiper::Start() {
    sapi1 = Wiper1 ? Wiper1->GetComponent<eng::Animator>() : nullptr;
    sapi2 = Wiper2 ? Wiper2->GetComponent<eng::Animator>() : nullptr;
}

void wiper::TombolWiper() {
    isWiper = !isWiper;
    if (sapi1) sapi1->SetEnabled(isWiper);
    if (sapi2) sapi2->SetEnabled(isWiper);
    if (Suara) Suara->SetActive(isWiper);
}

void wiper::Register() {
    eng::Reflect<wiper>("wiper")
        .Field("Wiper1", &wiper::Wiper1)
        .Field("Wiper2", &wiper::Wiper2)
        .Field("Suara", &wiper::Suara)
        .Method("TombolWiper", &wiper::TombolWiper);
}

}  // namespace trayek

// KapalWalk: the bus rode fixed to the deck; put down, it is driven by its physics again.
#include "game/route/KapalWalk.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/common/SceneNames.h"
#include "game/common/Tags.h"

namespace trayek {

// Plays the ferry's part in one crossing: the rear door stands open from Start, TutupPintu shuts
// it for departure, and BukaPintu ends the trip by releasing the bus. The bus is looked up once,
// here, so one tagged later is not released.
void KapalWalk::Start() {
    player = eng::GameObject::FindWithTag(tag::Player);
    if (animPintuBelakang) animPintuBelakang->Play("Buka");
}

void KapalWalk::Horn() {
    if (audioSource && hornClip) audioSource->PlayOneShot(hornClip);
}

void KapalWalk::TutupPintu() {
    if (animPintuBelakang) animPintuBelakang->Play("Tutup");
    if (audioSource) audioSource->Play();
    Horn();
}

void KapalWalk::ferryHorn() {
    Horn();
}

void KapalWalk::BukaPintu() {
    if (animPintuDepan) animPintuDepan->Play("Buka");
    // Stopped before the horn, because both use the same audio source and a later stop could cut
    // the horn off.
    if (audioSource) audioSource->Stop();
    Horn();
    eng::GameObject* bus = player.get();
    if (!bus) return;
    // Detached from the ferry first, so that the scene move concerns the bus alone.
    bus->transform().SetParent(nullptr, true);
    if (eng::Scene* play = eng::SceneManager::GetSceneByName(SceneNames::Play))
        eng::SceneManager::MoveGameObjectToScene(bus, play);
    // Done last, once the bus is off the deck. It happens even when "Play" is not found and the
    // bus has not changed scene.
    if (auto* body = bus->GetComponent<eng::Rigidbody>()) body->isKinematic = false;
}

void KapalWalk::Register() {
    eng::Reflect<KapalWalk>("KapalWalk")
        .Field("audioSource", &KapalWalk::audioSource)
        .Field("hornClip", &KapalWalk::hornClip)
        .Field("animPintuBelakang", &KapalWalk::animPintuBelakang)
        .Field("animPintuDepan", &KapalWalk::animPintuDepan)
        .Method("TutupPintu", &KapalWalk::TutupPintu)
        .Method("ferryHorn", &KapalWalk::ferryHorn)
        .Method("BukaPintu", &KapalWalk::BukaPintu);
}

}  // namespace trayek

// KAManager: a train shuttling over one crossing laid out as "KAclose", crossing, "KAopen" closes
// at "KAclose" and opens at "KAopen" one way, and closes at "KAopen" and opens at "KAclose" back.
#include "game/route/KAManager.h"

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

namespace trayek {
namespace {
// Reads the train's position from two tagged trigger volumes and its direction from Maju, which is
// updated on leaving a volume. Only a forward entry into "KAclose" records a crossing's parts;
// closing on the way back and opening in either direction reuse that record, so they do nothing
// until a forward pass has made one.
constexpr int kCrossingChildren = 4;  // 0: anything, 1 and 2: barriers, 3: blocking object
}

bool KAManager::Recorded() const {
    // The crossing lives in a terrain tile; one unloaded since is no longer there.
    return Parent && eng::IsAliveInstance(parentId_);
}

void KAManager::OnTriggerEnter(eng::Collider& other) {
    const bool maju = Maju;
    if (maju && other.CompareTag(tag::KAclose)) {
        eng::Transform* root = other.transform().parent();
        // GetChild(3) needs at least four children. On failure the earlier record is left as it
        // was.
        if (!root || root->childCount() < kCrossingChildren) {
            eng::Log::Error(fmt::format(
                "KAManager on '{}': trigger '{}' is not under a crossing with barriers and a "
                "blocker; nothing closes",
                name(), other.gameObject().name()));
        } else {
            Parent = &root->gameObject();
            parentId_ = Parent->GetInstanceID();
            Tanda = &other.gameObject();
            Palang1 = &root->GetChild(1)->gameObject();
            Palang2 = &root->GetChild(2)->gameObject();
            Sensor = &root->GetChild(3)->gameObject();
            // Any of these lookups may give null; Close and Open test each one before use.
            animPintu1 = Palang1->GetComponent<eng::Animator>();
            animPintu2 = Palang2->GetComponent<eng::Animator>();
            audioSource = Palang1->GetComponent<eng::AudioSource>();
            Close();
        }
    } else if (!maju && other.CompareTag(tag::KAopen) && Recorded()) {
        Close();
    }
    // The volume that closes in one direction opens in the other, so a single entry does not do
    // both.
    const char* opening = maju ? tag::KAopen : tag::KAclose;
    if (other.CompareTag(opening) && Recorded()) Open();
}

void KAManager::OnTriggerExit(eng::Collider& other) {
    // Forward, the train leaves "KAclose" with Maju true and then "KAopen", which sets it false.
    // Coming back it therefore closes at "KAopen" and opens at "KAclose", and leaving that makes
    // Maju true for the next run.
    if (other.CompareTag(tag::KAclose))
        Maju = true;
    else if (other.CompareTag(tag::KAopen))
        Maju = false;
}

void KAManager::Close() {
    // Each part is handled on its own, so a crossing without an animator or sound still gets its
    // blocking object.
    if (animPintu1) animPintu1->Play("KAclose");
    if (animPintu2) animPintu2->Play("KAclose");
    if (audioSource) audioSource->Play();
    if (Sensor) Sensor->SetActive(true);
}

void KAManager::Open() {
    if (animPintu1) animPintu1->Play("KAopen");
    if (animPintu2) animPintu2->Play("KAopen");
    if (audioSource) audioSource->Stop();
    if (Sensor) Sensor->SetActive(false);
}

void KAManager::Register() {
    eng::Reflect<KAManager>("KAManager")
        .Field("Parent", &KAManager::Parent)
        .Field("Tanda", &KAManager::Tanda)
        .Field("Sensor", &KAManager::Sensor)
        .Field("Palang1", &KAManager::Palang1)
        .Field("Palang2", &KAManager::Palang2)
        .Field("Maju", &KAManager::Maju)
        .Field("animPintu1", &KAManager::animPintu1)
        .Field("animPintu2", &KAManager::animPintu2)
        .Field("audioSource", &KAManager::audioSource);
}

}  // namespace trayek

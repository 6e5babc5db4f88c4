// On a train: closes a railway crossing's two barriers (with the warning sound and a blocking
// object) as it approaches and opens them once it has passed. Approach and departure are told
// apart by the tags of the trigger volumes along the track and the way the train last left one.
#pragma once
#include "engine/core/Component.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

namespace trayek {

class KAManager : public eng::Component {
  public:
    eng::GameObject* Parent = nullptr;   // root of the crossing last closed
    eng::GameObject* Tanda = nullptr;    // the trigger that closed it
    eng::GameObject* Sensor = nullptr;   // the blocking object (root child 3)
    eng::GameObject* Palang1 = nullptr;  // the barriers (root children 1 and 2)
    eng::GameObject* Palang2 = nullptr;
    bool Maju = true;  // travel direction relative to the triggers' order
    eng::Animator* animPintu1 = nullptr;
    eng::Animator* animPintu2 = nullptr;
    eng::AudioSource* audioSource = nullptr;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    static void Register();

  private:
    bool Recorded() const;
    int64_t parentId_ = 0;  // the recorded crossing's object, checked before use
    void Close();
    void Open();
};

}  // namespace trayek

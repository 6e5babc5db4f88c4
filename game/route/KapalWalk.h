// On the ferry, which a waypoint follower moves: opens and closes its doors, sounds its horn and,
// at the landing, puts the bus it carried back into the driving scene "Play", so that the bus
// survives the unloading of the tile that holds the ferry. The ferry's waypoints call these
// operations by name.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "game/common/ObjectRef.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace eng

namespace trayek {

class KapalWalk : public eng::Component {
  public:
    ObjectRef player;                          // the bus (tag "Player"), found at start
    eng::AudioSource* audioSource = nullptr;   // the ferry's engine
    std::shared_ptr<eng::AudioClip> hornClip;  // its horn
    eng::Animator* animPintuBelakang = nullptr;
    eng::Animator* animPintuDepan = nullptr;

    void Start() override;
    /// Leaving: the rear door closes, the engine starts, the horn sounds.
    void TutupPintu();
    void ferryHorn();
    /// The landing: the front door opens, the engine stops, the horn sounds and the bus is put
    /// down into "Play".
    void BukaPintu();

    static void Register();

  private:
    void Horn();
};

}  // namespace trayek

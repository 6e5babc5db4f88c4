// A pedestrian: plays "walk" while its waypoint follower moves and "idle1" while it stands, and
// the named actions its waypoints call (run, sit down, vanish, say something).
#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace eng

namespace pkg {
class WaypointMover;
}

namespace trayek {

class CharacterWalk : public eng::Component {
  public:
    pkg::WaypointMover* mover = nullptr;    // authored, or the one on this object
    eng::Animator* anim = nullptr;          // the animator of this object
    std::shared_ptr<eng::AudioClip> sound;  // played by PlaySound
    eng::AudioSource* source = nullptr;     // the audio source of this object
    bool inSpecialAction = false;           // a sit plays: walk/idle wait for "idle1"

    void Run();
    /// Sits down; walking and idling wait until the animator is back in "idle1" by itself.
    void Sit();
    /// Switches the figure's own object off for good.
    void Hilang();
    /// Plays `sound` once on `source`.
    void PlaySound();

    void Start() override;
    void Update() override;

    static void Register();
};

}  // namespace trayek

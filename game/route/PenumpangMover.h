// On each passenger: plays walk or idle as its waypoint follower moves or stands, and the one-off
// sit and run animations that the waypoints of its path ask for by name.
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
}  // namespace pkg

namespace trayek {

class PenumpangMover : public eng::Component {
  public:
    pkg::WaypointMover* waypointMover = nullptr;  // found on this object when the scene leaves it
    eng::Animator* anim = nullptr;                // found on this object at creation
    std::shared_ptr<eng::AudioClip> sound;        // played by PlaySound
    eng::AudioSource* source = nullptr;           // found on this object at creation
    bool inSpecialAction = false;  // a sit or run plays: walk/idle switching waits for "idle"

    /// Plays "walk".
    void Move();
    /// Plays "idle".
    void Idle();
    /// Plays "sit" and holds the walk/idle switching until the animator is back in "idle".
    void Sit();
    /// Plays "run", holding the switching likewise.
    void Run();
    /// The passenger vanishes from the scene (its object is switched off).
    void Hilang();
    /// Plays `sound` once on `source`.
    void PlaySound();

    void Awake() override;
    void Update() override;

    static void Register();

  private:
    void PlayState(const char* state);
};

}  // namespace trayek

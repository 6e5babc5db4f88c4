// A standing animal: every 3 to 5 seconds it cross-fades into one of its idle animations, picked
// at random and entered at a random point of its cycle, so that a herd is never in step. The
// cattle, chicken and goat controllers are this behaviour under their own names.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {
class Animator;
}

namespace trayek {

class StandingAnimal : public eng::Component {
  public:
    std::vector<std::string> animNames;  // authored: idle states to choose from (at least one)
    float timer = 0.0f;                  // seconds until the next choice

    /// Turns the animal to face `target` at its own height (only the heading changes).
    void SetTarget(const eng::Vec3& target);

    void Start() override;
    void Update() override;

    /// Registers the shared fields; each animal's type names this one as its base.
    static void Register();

  private:
    void ChooseIdle();

    eng::Animator* anim_ = nullptr;
};

}  // namespace trayek

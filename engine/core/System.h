// A backend service the frame loop steps (physics, rendering, audio, UI, platform, scenes).
#pragma once
#include "engine/core/FrameStage.h"

namespace eng {

class GameObject;

/// A system names the frame stages it works in; the frame loop calls RunStage for each of them,
/// in the order of FrameStage. Two systems that share a stage must not depend on each other's
/// work in it: the stage list, not the order of AddSystem, is the frame's order.
class System {
  public:
    virtual ~System() = default;
    /// The stages this system works in.
    virtual FrameStages stages() const = 0;
    /// Does this system's work of one stage; FixedSteps runs once per fixed step due, with the
    /// engine's deltaTime set to the fixed step.
    virtual void RunStage(FrameStage stage) = 0;
    /// An object is about to be deleted (after its components' OnDestroy).
    virtual void OnObjectDestroyed(GameObject& /*object*/) {}
};

}  // namespace eng

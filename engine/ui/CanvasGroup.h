// Settings for a whole subtree of UI: its alpha multiplies every graphic below, and it can make
// the controls below non-interactable or let pointers pass through them.
#pragma once
#include "engine/core/Component.h"

namespace eng {

class CanvasGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    /// Clamped to 0..1.
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Groups above this one have no effect below it.
    bool ignoreParentGroups = false;

    /// What the enabled groups on an object and its parents add up to.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Resolve(const GameObject& object);
    /// Folds this group into the state of its parents.
    State Apply(State parent) const;

    static void Register();

  private:
    float alpha_ = 1.0f;
};

}  // namespace eng

// Canvas groups: alpha, interactable and raycast blocking inherited down the tree.
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace eng {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

CanvasGroup::State CanvasGroup::Apply(State parent) const {
    State s = ignoreParentGroups ? State{} : parent;
    s.alpha *= std::clamp(alpha_, 0.0f, 1.0f);
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
    return s;
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
    // Collect from the object up, then fold from the top down so ignoreParentGroups cuts cleanly.
    std::vector<const CanvasGroup*> chain;
    for (const GameObject* o = &object; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->isActiveAndEnabled()) chain.push_back(g);
        if (!chain.empty() && chain.back()->ignoreParentGroups) break;
    }
    State s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = (*it)->Apply(s);
    return s;
}

void CanvasGroup::Register() {
    Reflect<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace eng

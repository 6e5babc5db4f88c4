// What the roadside walkers share: the animator they require, reported once when it is missing.
#pragma once

namespace eng {
class Animator;
class Component;
}  // namespace eng

namespace trayek {

class WalkerParts {
  public:
    /// The animator on the walker's object; null with one warning naming the walker's type.
    static eng::Animator* AnimatorOf(const eng::Component& walker, const char* type);
};

}  // namespace trayek

// Reads the authored layout of a passenger stop or goods site from its sign: the stop root is the
// sign's parent and the group (passengers or goods) is the root's second child.
#pragma once
#include <cstdint>
#include <unordered_set>

namespace eng {
class Collider;
class Component;
class GameObject;
}  // namespace eng

namespace trayek {

struct StopLayout {
    eng::GameObject* root = nullptr;   // the stop's object, parent of the sign
    eng::GameObject* sign = nullptr;   // the trigger's own object
    eng::GameObject* group = nullptr;  // child 1 of the root
};

class StopReader {
  public:
    /// `component` names the reader in messages.
    explicit StopReader(const char* component) : component_(component) {}

    /// The stop of `sign`; false for a stop that breaks the layout, reported once per sign
    /// (the bus reports the same sign every physics step while it stands there).
    bool Read(const eng::Component& owner, const eng::Collider& sign, StopLayout& out);

  private:
    const char* component_;
    std::unordered_set<int64_t> reported_;
};

}  // namespace trayek

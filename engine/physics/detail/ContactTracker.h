// Turns the touching pairs of each step into enter, stay and exit callbacks on both sides.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collision.h"

namespace eng {

class PhysicsWorld;
class Collider;
class Rigidbody;
class GameObject;
class Component;
struct ColliderRecord;

class ContactTracker {
  public:
    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    /// Reads the touching pairs of the step that just ran.
    void Collect();
    /// Calls every enter, then every stay, then every exit of that step.
    void Deliver();
    /// A collider goes away: its pairs end now, with exits on both sides.
    void OnRemoved(uint32_t serial, Collider& gone, GameObject* goneBodyObject);
    /// Pairs touching in the last step.
    int pairCount(bool trigger) const;

  private:
    struct Pair {
        uint32_t a = 0, b = 0;  // collider serials, a < b
        Collider* ca = nullptr;
        Collider* cb = nullptr;
        Rigidbody* ra = nullptr;
        Rigidbody* rb = nullptr;
        bool trigger = false;
        bool fresh = true;
        int64_t seen = 0;
        std::vector<ContactPoint> contacts;  // seen from a
        Vec3 impulse{0.0f};                  // on a
        Vec3 relativeVelocity{0.0f};         // of b relative to a
    };
    enum class Phase { Enter, Stay, Exit };

    void Send(const Pair& p, Phase phase);
    void SendTo(Collider& self, GameObject* selfBodyObject, Collider& other, const Pair& p,
                bool selfIsA, Phase phase);
    Collision ViewFrom(const Pair& p, bool fromA) const;

    PhysicsWorld& world_;
    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<uint64_t> touched_;  // keys touching in the last step, in the order found
    std::vector<Pair> exits_;        // pairs that stopped touching in the last step
    int64_t step_ = 0;
};

}  // namespace eng

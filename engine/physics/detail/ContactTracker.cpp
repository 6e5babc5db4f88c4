// Pairs are keyed by the two colliders' serials, so a collider that changes owner (a body added
// or removed above it) keeps its pairs; compound children are told apart by the child index.
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace eng {
namespace {

// Solid contacts count within this gap (the solver's resting slop); triggers need an overlap.
constexpr float kContactGap = 0.01f;

// Turns Bullet's contact manifolds into enter, stay and exit callbacks. Collect merges contact
// points into one Pair per two colliders and stamps it with the step number; pairs without the
// current stamp move to exits_. Deliver then sends what touched_ and exits_ list. Callbacks may
// remove colliders, so delivery works on copies and looks serials up again, and OnRemoved ends the
// pairs of a collider that goes away. The key holds the first serial in its upper half, so the
// smaller serial must be passed first, and sorting by key sorts by serials.
uint64_t KeyOf(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

// The approach speed, from the velocities the bodies had before the step resolved the contact.
btVector3 PointVelocity(const ColliderRecord* r, const btVector3& point) {
    // A collider without a body does not move, so it adds nothing to the approach speed.
    if (!r->body) return btVector3(0, 0, 0);
    const BodyRecord& b = *r->body;
    return b.preLinear + b.preAngular.cross(point - b.body->getCenterOfMassPosition());
}

GameObject* BodyObjectOf(const ColliderRecord* r) {
    return r->body ? &r->body->rb->gameObject() : nullptr;
}

}  // namespace

void ContactTracker::Collect() {
    step_ = world_.stepCount();
    touched_.clear();
    btDispatcher& d = *world_.dynamics().getDispatcher();
    int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap, even when the shapes have no
        // contact point.
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRecord* r0 = world_.RecordOf(o0, pt.m_index0);
            ColliderRecord* r1 = world_.RecordOf(o1, pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            bool trigger = r0->trigger || r1->trigger;
            float dist = pt.getDistance();
            // At a gap of 0.005 a solid pair counts as touching, but a trigger pair does not.
            if (trigger ? dist > 0.0f : dist > kContactGap) continue;
            // Bullet may report the two bodies in either order. Making a the smaller serial gives
            // 7 against 3 and 3 against 7 the same key.
            bool swapped = r0->serial > r1->serial;
            ColliderRecord* ra = swapped ? r1 : r0;
            ColliderRecord* rb = swapped ? r0 : r1;
            uint64_t key = KeyOf(ra->serial, rb->serial);
            auto [it, inserted] = pairs_.try_emplace(key);
            Pair& p = it->second;
            if (inserted) {
                p.a = ra->serial;
                p.b = rb->serial;
                p.ca = ra->collider;
                p.cb = rb->collider;
                p.trigger = trigger;
                p.fresh = true;
            }
            // First point of this pair in this step: last step's data is dropped and the key is
            // listed once, while further points, even from another manifold, add to it. The bodies
            // are read anew because a collider can change owner while its pair lives on.
            if (p.seen != step_) {
                p.seen = step_;
                p.ra = ra->body ? ra->body->rb : nullptr;
                p.rb = rb->body ? rb->body->rb : nullptr;
                p.contacts.clear();
                p.impulse = Vec3(0.0f);
                p.relativeVelocity = Vec3(0.0f);
                touched_.push_back(key);
            }
            if (trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            btVector3 normalTowardsA = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            // Taken from the step's first contact only, as b's velocity minus a's, which is the
            // other side's motion as a sees it.
            if (p.contacts.empty())
                p.relativeVelocity = bt::ToVec(PointVelocity(rb, mid) - PointVelocity(ra, mid));
            ContactPoint cp;
            cp.point = bt::ToVec(mid);
            cp.normal = bt::ToVec(normalTowardsA);
            cp.separation = dist;
            cp.thisCollider = ra->collider;
            cp.otherCollider = rb->collider;
            p.contacts.push_back(cp);
            // Summed over the points as the impulse acting on a: 3 and 4 along the same normal
            // make 7.
            p.impulse += bt::ToVec(normalTowardsA * pt.getAppliedImpulse());
        }
    }
    exits_.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        // The stamp was not renewed, so contact has ended. The pair is moved out before erase,
        // which hands back the next iterator.
        if (it->second.seen != step_) {
            exits_.push_back(std::move(it->second));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    // The map's order is not stable; exits go out in serial order so runs repeat exactly.
    std::sort(exits_.begin(), exits_.end(),
              [](const Pair& x, const Pair& y) { return KeyOf(x.a, x.b) < KeyOf(y.a, y.b); });
}

void ContactTracker::Deliver() {
    // The loops run on local lists, so they do not depend on members that may change while
    // callbacks run.
    std::vector<uint64_t> touched = touched_;
    std::vector<Pair> exits;
    exits.swap(exits_);
    for (uint64_t key : touched) {
        auto it = pairs_.find(key);
        if (it == pairs_.end() || !it->second.fresh) continue;
        // Cleared before sending, so Enter goes out once per pair. All enters precede the stays,
        // and a new pair normally gets both in the same step.
        it->second.fresh = false;
        // A callback that removes a collider can erase this entry through OnRemoved, so a
        // reference into the map could dangle.
        Pair copy = it->second;
        Send(copy, Phase::Enter);
    }
    for (uint64_t key : touched) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;  // ended during a callback
        Pair copy = it->second;
        Send(copy, Phase::Stay);
    }
    for (const Pair& p : exits) Send(p, Phase::Exit);
}

// Takes the collider's pairs out of the map before any callback runs, so a nested removal cannot
// end them twice. The collider is passed by reference and not looked up, so it must still be alive
// during the call.
void ContactTracker::OnRemoved(uint32_t serial, Collider& gone, GameObject* goneBodyObject) {
    std::vector<Pair> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a == serial || it->second.b == serial) {
            ended.push_back(std::move(it->second));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(ended.begin(), ended.end(),
              [](const Pair& x, const Pair& y) { return KeyOf(x.a, x.b) < KeyOf(y.a, y.b); });
    for (Pair& p : ended) {
        // These exits carry no contact points, only the last relative velocity and impulse.
        p.contacts.clear();
        bool goneIsA = p.a == serial;
        uint32_t otherSerial = goneIsA ? p.b : p.a;
        ColliderRecord* other = world_.FindCollider(otherSerial);
        if (!other) continue;
        SendTo(gone, goneBodyObject, *other->collider, p, goneIsA, Phase::Exit);
        other = world_.FindCollider(otherSerial);  // the first callback may have removed it
        if (other) SendTo(*other->collider, BodyObjectOf(other), gone, p, !goneIsA, Phase::Exit);
    }
}

// Counts pairs of the last Collect that still exist; those ended since by a removal are left out.
int ContactTracker::pairCount(bool trigger) const {
    int n = 0;
    for (uint64_t key : touched_) {
        auto it = pairs_.find(key);
        if (it != pairs_.end() && it->second.trigger == trigger) ++n;
    }
    return n;
}

void ContactTracker::Send(const Pair& p, Phase phase) {
    ColliderRecord* a = world_.FindCollider(p.a);
    ColliderRecord* b = world_.FindCollider(p.b);
    if (!a || !b) return;
    SendTo(*a->collider, BodyObjectOf(a), *b->collider, p, true, phase);
    // The first callback may have removed either collider, so the earlier pointers cannot be
    // reused.
    a = world_.FindCollider(p.a);
    b = world_.FindCollider(p.b);
    if (!a || !b) return;
    // Enter and Stay reach the second side only while the pair still exists. Exit skips the test
    // because its pair has already left the map.
    if (phase != Phase::Exit && !pairs_.count(KeyOf(p.a, p.b))) return;
    SendTo(*b->collider, BodyObjectOf(b), *a->collider, p, false, phase);
}

// Pairs are stored as a sees them, so b's view flips the signs and swaps the colliders: an impulse
// of (0, 7, 0) on a reads (0, -7, 0) for b.
Collision ContactTracker::ViewFrom(const Pair& p, bool fromA) const {
    Collision c;
    c.thisCollider = fromA ? p.ca : p.cb;
    c.collider = fromA ? p.cb : p.ca;
    c.rigidbody = fromA ? p.rb : p.ra;
    c.gameObject = &c.collider->gameObject();
    c.transform = c.rigidbody ? &c.rigidbody->transform() : &c.collider->transform();
    float sign = fromA ? 1.0f : -1.0f;
    c.relativeVelocity = p.relativeVelocity * sign;
    c.impulse = p.impulse * sign;
    c.contacts = p.contacts;
    for (ContactPoint& cp : c.contacts) {
        cp.normal *= sign;
        if (!fromA) std::swap(cp.thisCollider, cp.otherCollider);
    }
    return c;
}

void ContactTracker::SendTo(Collider& self, GameObject* selfBodyObject, Collider& other,
                            const Pair& p, bool selfIsA, Phase phase) {
    Engine& engine = world_.engine();
    GameObject* targets[2] = {&self.gameObject(), selfBodyObject};
    // A collider on the body's own object would otherwise get each callback twice.
    if (targets[1] == targets[0]) targets[1] = nullptr;
    Collision view;
    if (!p.trigger) view = ViewFrom(p, selfIsA);
    int64_t otherId = other.gameObject().GetInstanceID();
    for (GameObject* target : targets) {
        if (!target) continue;
        int64_t id = target->GetInstanceID();
        if (!engine.IsAlive(id)) continue;
        // A callback may add components, which could invalidate iterators into the live list, so
        // the pointers are copied first.
        std::vector<Component*> list;
        list.reserve(target->components().size());
        for (const auto& c : target->components()) list.push_back(c.get());
        for (Component* c : list) {
            // Tested before each call because the previous one may have destroyed either object;
            // in that case the body's object is not told either.
            if (!engine.IsAlive(id) || !engine.IsAlive(otherId)) return;
            if (!c->isActiveAndEnabled()) continue;
            if (p.trigger) {
                if (phase == Phase::Enter)
                    c->OnTriggerEnter(other);
                else if (phase == Phase::Stay)
                    c->OnTriggerStay(other);
                else
                    c->OnTriggerExit(other);
            } else {
                if (phase == Phase::Enter)
                    c->OnCollisionEnter(view);
                else if (phase == Phase::Stay)
                    c->OnCollisionStay(view);
                else
                    c->OnCollisionExit(view);
            }
        }
    }
}

}  // namespace eng

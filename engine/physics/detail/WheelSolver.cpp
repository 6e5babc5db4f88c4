// Per body and step: cast each wheel's ray, push the body up by each wheel's weight share, then
// solve springs, brakes, grip along and across each tyre and bottoming-out together in a few
// sequential impulse passes on a copy of the body's velocity, and hand the difference to the body.
#include "engine/physics/detail/WheelSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ExactRay.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace eng {
namespace {

constexpr int kIterations = 10;
constexpr float kRadPerSecToRpm = 9.5492966f;

/// The grip a tyre can give after this much slip: full up to the extremum, then falling to the
/// asymptote, so a locked or spinning wheel slides instead of sticking.
float GripLimit(const WheelFrictionCurve& c, float slip) {
    float s = std::fabs(slip);
    if (s <= c.extremumSlip) return std::max(0.0f, c.extremumValue * c.stiffness);
    return std::max(0.0f, c.Evaluate(s));
}

/// The tyre's impulse along the road for one wheel, solved with its spin and brake together:
/// a braked wheel that can be held locks, otherwise the rim and the road roll as one, and the
/// road's grip caps the result. v0 is the patch speed without this wheel's impulse, kb the
/// body's inverse mass there, spinMomentum the wheel's angular momentum before tyre and brake.
float RoadImpulse(float v0, float kb, float inertia, float r, float spinMomentum, float brake,
                  float limit) {
    if (limit <= 0.0f) return 0.0f;
    float lock = -v0 / kb;
    if (brake > 0.0f && std::fabs(spinMomentum - lock * r) <= brake && std::fabs(lock) <= limit)
        return lock;
    float kw = r * r / inertia;
    auto rolling = [&](float b) { return (r * (spinMomentum + b) / inertia - v0) / (kb + kw); };
    float p = rolling(0.0f);
    if (brake > 0.0f) {
        float spin = spinMomentum - p * r;
        float b = spin > 0.0f ? -brake : brake;
        float braked = rolling(b);
        // If the brake would turn the wheel backwards it holds it instead: a locked, sliding tyre.
        p = (spinMomentum - braked * r + b) * spin < 0.0f ? lock : braked;
    }
    return std::clamp(p, -limit, limit);
}

/// The wheel's spin after the step, from the road's impulse and what the brake can take.
float SpinAfter(float inertia, float r, float spinMomentum, float roadImpulse, float brake) {
    float l = spinMomentum - roadImpulse * r;
    float b = std::clamp(-l, -brake, brake);
    return (l + b) / inertia;
}

}  // namespace

void WheelSolver::Solve(float dt) {
    for (auto& bp : world_.bodies_) {
        BodyRecord& b = *bp;
        if (b.wheels.empty() || b.isKinematic || !b.inWorld) continue;
        SolveBody(b, dt);
    }
}

void WheelSolver::SprungMasses(BodyRecord& b) {
    // The weight share of each wheel: the smallest set of shares that sums to the body's mass and
    // balances about the centre of mass (least squares over the wheels' ground positions).
    size_t n = b.wheels.size();
    float mass = b.body->getInvMass() > 0.0f ? 1.0f / b.body->getInvMass() : 0.0f;
    // Wheels rarely move on their body: the shares are kept until something they depend on does.
    uint64_t key = HashShapeValues({mass, b.com.x, b.com.y, b.com.z, static_cast<float>(n)});
    for (WheelRecord* w : b.wheels) {
        const Transform& t = w->wheel->transform();
        Vec3 p = t.localPosition(), c = w->wheel->center;
        key = HashShapeValues({p.x, p.y, p.z, c.x, c.y, c.z},
                              key ^ reinterpret_cast<uintptr_t>(t.parent()));
    }
    if (key == b.sprungKey && b.sprung.size() == n) {
        sprung_ = b.sprung;
        return;
    }
    b.sprungKey = key;
    sprung_.assign(n, 0.0f);
    if (n == 0 || mass <= 0.0f) {
        b.sprung = sprung_;
        return;
    }
    const Transform& bodyT = b.rb->transform();
    std::vector<float> xs(n), zs(n);
    for (size_t i = 0; i < n; ++i) {
        const WheelCollider& w = *b.wheels[i]->wheel;
        Vec3 local = glm::inverse(bodyT.rotation()) *
                         (w.transform().TransformPoint(w.center) - bodyT.position()) -
                     b.com;
        xs[i] = local.x;
        zs[i] = local.z;
    }
    // Normal equations of A w = (M, 0, 0) with rows (1..1), (x_i), (z_i): w = A^T (A A^T)^-1 b.
    double s1 = static_cast<double>(n), sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    for (size_t i = 0; i < n; ++i) {
        sx += xs[i];
        sz += zs[i];
        sxx += xs[i] * xs[i];
        szz += zs[i] * zs[i];
        sxz += xs[i] * zs[i];
    }
    glm::dmat3 m(s1, sx, sz, sx, sxx, sxz, sz, sxz, szz);
    double det = glm::determinant(m);
    bool ok = std::fabs(det) > 1e-9 * std::max(1.0, s1 * sxx * szz);
    if (ok) {
        glm::dvec3 y = glm::inverse(m) * glm::dvec3(mass, 0.0, 0.0);
        float total = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            sprung_[i] = std::max(0.0f, static_cast<float>(y.x + y.y * xs[i] + y.z * zs[i]));
            total += sprung_[i];
        }
        if (total > 0.0f)
            for (float& s : sprung_) s *= mass / total;
        else
            ok = false;
    }
    if (!ok) std::fill(sprung_.begin(), sprung_.end(), mass / static_cast<float>(n));
    for (size_t i = 0; i < n; ++i) b.wheels[i]->wheel->sprungMass_ = sprung_[i];
    b.sprung = sprung_;
}

void WheelSolver::FindCandidates(const BodyRecord& b, const btVector3& lo, const btVector3& hi) {
    // One broadphase query per body for everything its wheels could stand on.
    struct Collect : btBroadphaseAabbCallback {
        const BodyRecord* self;
        std::vector<const btCollisionObject*>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* info = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
            if (info && info->role != ObjectRole::Trigger && info->body != self) out->push_back(o);
            return true;
        }
    } collect;
    collect.self = &b;
    collect.out = &candidates_;
    candidates_.clear();
    world_.dynamics().getBroadphase()->aabbTest(lo, hi, collect);
}

bool WheelSolver::CastWheel(const btVector3& from, const btVector3& to, int mask,
                            GroundHit& hit) const {
    hit = GroundHit{};
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    for (const btCollisionObject* o : candidates_) {
        const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (((static_cast<unsigned>(mask) >> info->layer) & 1u) == 0) continue;
        bool handled = ExactRay(*o, from, to, [&](int child, float f, const btVector3& n) {
            if (f >= hit.fraction) return;
            hit.fraction = f;
            hit.object = o;
            hit.child = child;
            hit.normal = n;
        });
        if (handled) continue;
        if (o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            // A wheel's ray is short: the triangles in its box are found faster than by walking
            // the mesh's tree along the ray.
            const btTransform& pose = o->getWorldTransform();
            btTransform inv = pose.inverse();
            btVector3 a = inv * from, e = inv * to;
            struct Triangles : btTriangleRaycastCallback {
                Triangles(const btVector3& p, const btVector3& q)
                    : btTriangleRaycastCallback(p, q) {}
                btScalar reportHit(const btVector3& n, btScalar f, int, int) override {
                    normal = n;
                    return f;
                }
                btVector3 normal{0, 1, 0};
            } tris(a, e);
            tris.m_hitFraction = hit.fraction;
            btVector3 lo = a, hi = a;
            lo.setMin(e);
            hi.setMax(e);
            static_cast<const btConcaveShape*>(o->getCollisionShape())
                ->processAllTriangles(&tris, lo, hi);
            if (tris.m_hitFraction < hit.fraction) {
                hit.fraction = tris.m_hitFraction;
                hit.object = o;
                hit.child = -1;
                hit.normal = pose.getBasis() * tris.normal;
            }
            continue;
        }
        struct One : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                     bool normalInWorld) override {
                if (r.m_hitFraction < m_closestHitFraction)
                    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
                return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
            }
            int child = -1;
        } one(from, to);
        one.m_closestHitFraction = hit.fraction;
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o),
                                        o->getCollisionShape(), o->getWorldTransform(), one);
        if (one.hasHit() && one.m_closestHitFraction < hit.fraction) {
            hit.fraction = one.m_closestHitFraction;
            hit.object = o;
            hit.child = info->role == ObjectRole::Body ? one.child : -1;
            hit.normal = one.m_hitNormalWorld;
        }
    }
    if (!hit.object) return false;
    hit.point = from.lerp(to, hit.fraction);
    hit.normal.normalize();
    return true;
}

void WheelSolver::SolveBody(BodyRecord& b, float dt) {
    btRigidBody& body = *b.body;
    bool inputs = false;
    for (WheelRecord* w : b.wheels) {
        const WheelCollider& wc = *w->wheel;
        if (wc.motorTorque != w->lastMotor || wc.brakeTorque != w->lastBrake ||
            wc.steerAngle != w->lastSteer || wc.motorTorque != 0.0f)
            inputs = true;
        w->lastMotor = wc.motorTorque;
        w->lastBrake = wc.brakeTorque;
        w->lastSteer = wc.steerAngle;
    }
    if (inputs) body.activate(true);
    if (!body.isActive()) return;
    SprungMasses(b);

    const float invMass = body.getInvMass();
    const float mass = invMass > 0.0f ? 1.0f / invMass : 0.0f;
    const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
    const btVector3 lf = body.getLinearFactor();
    const btVector3 af = body.getAngularFactor();
    const btVector3 com = body.getCenterOfMassPosition();
    // Velocities as they will be after this step's forces (gravity included), so that grip
    // holds a parked body exactly instead of letting it creep by one step of gravity.
    btVector3 v = body.getLinearVelocity() + body.getTotalForce() * (invMass * dt) * lf;
    btVector3 w = body.getAngularVelocity() + (invI * body.getTotalTorque()) * dt * af;
    const btVector3 v0 = v, w0 = w;
    const btVector3 gravity = body.getGravity();
    auto makeRow = [&](Row& row, const btVector3& dir, const btVector3& rel,
                       const btVector3& groundVelocity) {
        row.dir = dir;
        row.cross = rel.cross(dir);
        row.angular = (invI * row.cross) * af;
        row.k = invMass * dir.dot(dir * lf) + row.cross.dot(row.angular);
        row.groundSpeed = groundVelocity.dot(dir);
    };
    auto speed = [&](const Row& row) {
        return v.dot(row.dir) + w.dot(row.cross) - row.groundSpeed;
    };
    auto push = [&](const Row& row, float impulse) {
        v += row.dir * (impulse * invMass) * lf;
        w += row.angular * impulse;
    };

    // The rays of every wheel, and what they might meet.
    size_t n = b.wheels.size();
    tops_.resize(n);
    downs_.resize(n);
    btVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (size_t i = 0; i < n; ++i) {
        const WheelCollider& wc = *b.wheels[i]->wheel;
        const Transform& t = wc.transform();
        btVector3 up = bt::ToBt(t.rotation() * math::kUp);
        tops_[i] = bt::ToBt(t.TransformPoint(wc.center));
        downs_[i] =
            tops_[i] - up * (std::max(wc.suspensionDistance, 0.0f) + std::max(wc.radius, 0.01f));
        lo.setMin(tops_[i]);
        lo.setMin(downs_[i]);
        hi.setMax(tops_[i]);
        hi.setMax(downs_[i]);
    }
    FindCandidates(b, lo, hi);

    contacts_.clear();
    for (size_t i = 0; i < n; ++i) {
        WheelRecord* wr = b.wheels[i];
        WheelCollider& wc = *wr->wheel;
        const Transform& t = wc.transform();
        Contact c;
        c.record = wr;
        Quat rot = t.rotation();
        btVector3 up = bt::ToBt(rot * math::kUp);
        c.radius = std::max(wc.radius, 0.01f);
        c.inertia = std::max(0.5f * std::max(wc.mass, 0.0f) * c.radius * c.radius, 0.01f);
        c.spin = wc.angularVelocity_;
        float travelMax = std::max(wc.suspensionDistance, 0.0f);
        float reach = travelMax + c.radius;
        float travel = travelMax;
        wc.hit_ = WheelHit{};
        GroundHit ground;
        if (CastWheel(tops_[i], downs_[i], wc.layerMask, ground)) {
            float dist = ground.fraction * reach;
            travel = std::clamp(dist - c.radius, 0.0f, travelMax);
            c.grounded = true;
            c.bottomed = dist - c.radius <= 0.0f;
            btVector3 normal = ground.normal;
            btVector3 groundVelocity(0, 0, 0);
            if (const auto* info = static_cast<const ObjectInfo*>(ground.object->getUserPointer());
                info && info->role == ObjectRole::Body) {
                btRigidBody& g = *info->body->body;
                groundVelocity =
                    g.getVelocityInLocalPoint(ground.point - g.getCenterOfMassPosition());
                if (!info->body->isKinematic) c.ground = &g;
            }
            btVector3 fwd =
                bt::ToBt(rot * (math::AngleAxis(wc.steerAngle, math::kUp) * math::kForward));
            fwd -= normal * fwd.dot(normal);
            if (fwd.length2() < 1e-8f) fwd = normal.cross(bt::ToBt(rot * math::kRight)) * -1.0f;
            fwd.normalize();
            c.point = ground.point + up * wc.forceAppPointDistance;
            c.rel = c.point - com;
            makeRow(c.up, up, c.rel, groundVelocity);
            makeRow(c.normal, normal, c.rel, groundVelocity);
            makeRow(c.forward, fwd, c.rel, groundVelocity);
            makeRow(c.side, normal.cross(fwd), c.rel, groundVelocity);

            // Suspension: the weight share is carried as a force; spring and damper about the rest
            // point are a soft constraint (implicit, so any gains stay stable).
            float x = travelMax - travel;
            float ms = std::max(sprung_[i], 1e-3f * mass);
            float k = std::max(wc.suspensionSpring.spring, 0.0f);
            float damper = std::max(wc.suspensionSpring.damper, 0.0f);
            float rest = std::clamp(wc.suspensionSpring.targetPosition, 0.0f, 1.0f) * travelMax;
            c.preload = ms * std::max(0.0f, -gravity.dot(up));
            float soft = damper + k * dt;
            c.gamma = soft > 0.0f ? 1.0f / (dt * soft) : 1e30f;
            c.bias = soft > 0.0f ? (rest - x) * k / soft : 0.0f;
            push(c.up, c.preload * dt);
            c.load = c.preload;
            c.muX = GripLimit(wc.forwardFriction, wr->slipX);
            c.muY = GripLimit(wc.sidewaysFriction, wr->slipY);
            wc.hit_.point = bt::ToVec(ground.point);
            wc.hit_.normal = bt::ToVec(normal);
            wc.hit_.forwardDir = bt::ToVec(fwd);
            wc.hit_.sidewaysDir = bt::ToVec(c.side.dir);
            wc.hit_.collider = world_.ColliderOf(ground.object, ground.child);
        }
        wc.travel_ = travel;
        wc.compression_ =
            travelMax > 0.0f ? (travelMax - travel) / travelMax : (c.grounded ? 1.0f : 0.0f);
        wc.grounded_ = c.grounded;
        c.spin += wc.motorTorque * dt / c.inertia;
        c.spin -= c.spin * std::min(1.0f, std::max(wc.wheelDampingRate, 0.0f) * dt / c.inertia);
        c.brake = std::max(wc.brakeTorque, 0.0f) * dt;
        contacts_.push_back(c);
    }

    for (int it = 0; it < kIterations; ++it) {
        for (Contact& c : contacts_) {
            if (!c.grounded) continue;
            // The spring can push up to nothing but cannot pull the body down to the road.
            float delta = -(speed(c.up) + c.bias + c.gamma * c.accSusp) / (c.up.k + c.gamma);
            float acc = std::max(c.accSusp + delta, -c.preload * dt);
            push(c.up, acc - c.accSusp);
            c.accSusp = acc;
            c.load = c.preload + c.accSusp / dt;
            float maxX = c.muX * c.load * dt, maxY = c.muY * c.load * dt;
            if (c.bottomed) {
                float stop = std::max(0.0f, c.accStop - speed(c.normal) / c.normal.k);
                push(c.normal, stop - c.accStop);
                c.accStop = stop;
            }
            // Along the tyre, with the wheel's spin and brake.
            float free = speed(c.forward) - c.accX * c.forward.k;
            float newX = RoadImpulse(free, c.forward.k, c.inertia, c.radius, c.spin * c.inertia,
                                     c.brake, maxX);
            push(c.forward, newX - c.accX);
            c.accX = newX;
            // Across the tyre.
            float newY = std::clamp(c.accY - speed(c.side) / c.side.k, -maxY, maxY);
            push(c.side, newY - c.accY);
            c.accY = newY;
            // Both directions share one grip budget.
            if (maxX > 0.0f && maxY > 0.0f) {
                float e = (c.accX / maxX) * (c.accX / maxX) + (c.accY / maxY) * (c.accY / maxY);
                if (e > 1.0f) {
                    float s = 1.0f / std::sqrt(e);
                    push(c.forward, c.accX * s - c.accX);
                    push(c.side, c.accY * s - c.accY);
                    c.accX *= s;
                    c.accY *= s;
                }
            }
        }
    }

    body.setLinearVelocity(body.getLinearVelocity() + (v - v0));
    body.setAngularVelocity(body.getAngularVelocity() + (w - w0));

    for (Contact& c : contacts_) {
        WheelCollider& wc = *c.record->wheel;
        if (c.grounded) {
            if (c.ground) {
                btVector3 total = c.up.dir * (c.preload * dt + c.accSusp) +
                                  c.normal.dir * c.accStop + c.forward.dir * c.accX +
                                  c.side.dir * c.accY;
                c.ground->activate();
                c.ground->applyImpulse(-total, c.point - c.ground->getCenterOfMassPosition());
            }
            float along = speed(c.forward);
            float denom = std::max(std::fabs(along), 1.0f);
            float spin = SpinAfter(c.inertia, c.radius, c.spin * c.inertia, c.accX, c.brake);
            c.record->slipX = (along - spin * c.radius) / denom;
            c.record->slipY = speed(c.side) / denom;
            wc.hit_.force = c.load;
            wc.hit_.forwardSlip = c.record->slipX;
            wc.hit_.sidewaysSlip = c.record->slipY;
        } else {
            c.record->slipX = 0.0f;
            c.record->slipY = 0.0f;
        }
        c.spin =
            SpinAfter(c.inertia, c.radius, c.spin * c.inertia, c.grounded ? c.accX : 0.0f, c.brake);
        wc.angularVelocity_ = c.spin;
        wc.rpm_ = c.spin * kRadPerSecToRpm;
        wc.spinAngle_ = std::fmod(wc.spinAngle_ + c.spin * dt * math::kRad2Deg, 360.0f);
    }
}

}  // namespace eng

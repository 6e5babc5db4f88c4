// Per body and step: cast each wheel's ray, push the body up by each wheel's weight share, then
// solve springs, brakes, grip along and across each tyre and bottoming-out together in a few
// sequential impulse passes on a copy of the body's velocity, and hand the difference to the body.
#include "engine/physics/detail/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ExactRay.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace eng {
namespace {

constexpr int kIterations = 10;
constexpr float kRadPerSecToRpm = 9.5492966f;

/// The nearest solid surface under a wheel, skipping its own body and every trigger. Boxes and
/// spheres are tested exactly here; Bullet tests the rest.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const BodyRecord* self, int mask)
        : ClosestRayResultCallback(from, to), self_(self), mask_(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* info = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
        if (!info || info->role == ObjectRole::Trigger || info->body == self_) return false;
        if (((static_cast<unsigned>(mask_) >> info->layer) & 1u) == 0) return false;
        auto* self = const_cast<WheelRay*>(this);
        bool handled = ExactRay(*o, m_rayFromWorld, m_rayToWorld, [&](int child, float f, const btVector3& n) {
            if (f >= self->m_closestHitFraction) return;
            self->m_closestHitFraction = f;
            self->m_collisionObject = o;
            self->m_hitNormalWorld = n;
            self->m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, f);
            self->childIndex = child;
        });
        return !handled;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int childIndex = -1;

private:
    const BodyRecord* self_;
    int mask_;
};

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
float RoadImpulse(float v0, float kb, float inertia, float r, float spinMomentum, float brake, float limit) {
    if (limit <= 0.0f) return 0.0f;
    float lock = -v0 / kb;
    if (brake > 0.0f && std::fabs(spinMomentum - lock * r) <= brake && std::fabs(lock) <= limit) return lock;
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

float EffectiveInverseMass(float invMass, const btMatrix3x3& invI, const btVector3& rel,
                           const btVector3& dir) {
    btVector3 rn = rel.cross(dir);
    return invMass + rn.dot(invI * rn);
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
    sprung_.assign(n, 0.0f);
    float mass = b.body->getInvMass() > 0.0f ? 1.0f / b.body->getInvMass() : 0.0f;
    if (n == 0 || mass <= 0.0f) return;
    const Transform& bodyT = b.rb->transform();
    std::vector<float> xs(n), zs(n);
    for (size_t i = 0; i < n; ++i) {
        const WheelCollider& w = *b.wheels[i]->wheel;
        Vec3 local = glm::inverse(bodyT.rotation()) *
                     (w.transform().TransformPoint(w.center) - bodyT.position()) - b.com;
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
    auto apply = [&](const btVector3& impulse, const btVector3& rel) {
        v += impulse * invMass * lf;
        w += (invI * rel.cross(impulse)) * af;
    };
    const btVector3 gravity = body.getGravity();

    contacts_.clear();
    for (size_t i = 0; i < b.wheels.size(); ++i) {
        WheelRecord* wr = b.wheels[i];
        WheelCollider& wc = *wr->wheel;
        const Transform& t = wc.transform();
        Contact c;
        c.record = wr;
        Quat rot = t.rotation();
        c.up = bt::ToBt(rot * math::kUp);
        btVector3 top = bt::ToBt(t.TransformPoint(wc.center));
        c.radius = std::max(wc.radius, 0.01f);
        c.inertia = std::max(0.5f * std::max(wc.mass, 0.0f) * c.radius * c.radius, 0.01f);
        c.spin = wc.angularVelocity_;
        float travelMax = std::max(wc.suspensionDistance, 0.0f);
        float reach = travelMax + c.radius;
        WheelRay ray(top, top - c.up * reach, &b, wc.layerMask);
        world_.dynamics().rayTest(top, top - c.up * reach, ray);
        float travel = travelMax;
        wc.hit_ = WheelHit{};
        if (ray.hasHit()) {
            float dist = ray.m_closestHitFraction * reach;
            travel = std::clamp(dist - c.radius, 0.0f, travelMax);
            c.grounded = true;
            c.bottomed = dist - c.radius <= 0.0f;
            c.normal = ray.m_hitNormalWorld.normalized();
            btVector3 hitPoint = ray.m_hitPointWorld;
            if (const auto* info = static_cast<const ObjectInfo*>(ray.m_collisionObject->getUserPointer());
                info && info->role == ObjectRole::Body) {
                btRigidBody& g = *info->body->body;
                c.groundVelocity = g.getVelocityInLocalPoint(hitPoint - g.getCenterOfMassPosition());
                if (!info->body->isKinematic) c.ground = &g;
            }
            btVector3 fwd = bt::ToBt(rot * (math::AngleAxis(wc.steerAngle, math::kUp) * math::kForward));
            fwd -= c.normal * fwd.dot(c.normal);
            if (fwd.length2() < 1e-8f) fwd = c.normal.cross(bt::ToBt(rot * math::kRight)) * -1.0f;
            c.forward = fwd.normalized();
            c.side = c.normal.cross(c.forward);
            c.point = hitPoint + c.up * wc.forceAppPointDistance;
            c.rel = c.point - com;

            // Suspension: the weight share is carried as a force; spring and damper about the rest
            // point are a soft constraint (implicit, so any gains stay stable).
            float x = travelMax - travel;
            float ms = std::max(sprung_[i], 1e-3f * mass);
            float k = std::max(wc.suspensionSpring.spring, 0.0f);
            float damper = std::max(wc.suspensionSpring.damper, 0.0f);
            float rest = std::clamp(wc.suspensionSpring.targetPosition, 0.0f, 1.0f) * travelMax;
            c.preload = ms * std::max(0.0f, -gravity.dot(c.up));
            float soft = damper + k * dt;
            c.gamma = soft > 0.0f ? 1.0f / (dt * soft) : 1e30f;
            c.bias = soft > 0.0f ? (rest - x) * k / soft : 0.0f;
            btVector3 push = c.up * (c.preload * dt);
            apply(push, c.rel);
            c.reaction += push;
            c.load = c.preload;
            wc.hit_.point = bt::ToVec(hitPoint);
            wc.hit_.normal = bt::ToVec(c.normal);
            wc.hit_.forwardDir = bt::ToVec(c.forward);
            wc.hit_.sidewaysDir = bt::ToVec(c.side);
            wc.hit_.collider = world_.ColliderOf(ray.m_collisionObject, ray.childIndex);
        }
        wc.travel_ = travel;
        wc.compression_ = travelMax > 0.0f ? (travelMax - travel) / travelMax : (c.grounded ? 1.0f : 0.0f);
        wc.grounded_ = c.grounded;
        c.spin += wc.motorTorque * dt / c.inertia;
        c.spin -= c.spin * std::min(1.0f, std::max(wc.wheelDampingRate, 0.0f) * dt / c.inertia);
        c.brake = std::max(wc.brakeTorque, 0.0f) * dt;
        contacts_.push_back(c);
    }

    for (int it = 0; it < kIterations; ++it) {
        for (Contact& c : contacts_) {
            const WheelCollider& wc = *c.record->wheel;
            if (!c.grounded) continue;
            {
                btVector3 vp = v + w.cross(c.rel) - c.groundVelocity;
                float ku = EffectiveInverseMass(invMass, invI, c.rel, c.up);
                float delta = -(vp.dot(c.up) + c.bias + c.gamma * c.accSusp) / (ku + c.gamma);
                // The spring can push up to nothing but cannot pull the body down to the road.
                float acc = std::max(c.accSusp + delta, -c.preload * dt);
                btVector3 j = c.up * (acc - c.accSusp);
                c.accSusp = acc;
                apply(j, c.rel);
                c.reaction += j;
                c.load = c.preload + c.accSusp / dt;
                const WheelRecord& wr = *c.record;
                c.maxX = GripLimit(wc.forwardFriction, wr.slipX) * c.load * dt;
                c.maxY = GripLimit(wc.sidewaysFriction, wr.slipY) * c.load * dt;
            }
            if (c.bottomed) {
                btVector3 vp = v + w.cross(c.rel) - c.groundVelocity;
                float k = EffectiveInverseMass(invMass, invI, c.rel, c.normal);
                float acc = std::max(0.0f, c.accStop - vp.dot(c.normal) / k);
                btVector3 j = c.normal * (acc - c.accStop);
                c.accStop = acc;
                apply(j, c.rel);
                c.reaction += j;
            }
            // Along the tyre, with the wheel's spin and brake.
            btVector3 vp = v + w.cross(c.rel) - c.groundVelocity;
            float kx = EffectiveInverseMass(invMass, invI, c.rel, c.forward);
            float free = vp.dot(c.forward) - c.accX * kx;
            float newX = RoadImpulse(free, kx, c.inertia, c.radius, c.spin * c.inertia, c.brake, c.maxX);
            float dx = newX - c.accX;
            c.accX = newX;
            apply(c.forward * dx, c.rel);
            // Across the tyre.
            vp = v + w.cross(c.rel) - c.groundVelocity;
            float slipY = vp.dot(c.side);
            float ky = EffectiveInverseMass(invMass, invI, c.rel, c.side);
            float newY = std::clamp(c.accY - slipY / ky, -c.maxY, c.maxY);
            float dy = newY - c.accY;
            c.accY = newY;
            apply(c.side * dy, c.rel);
            // Both directions share one grip budget.
            if (c.maxX > 0.0f && c.maxY > 0.0f) {
                float e = (c.accX / c.maxX) * (c.accX / c.maxX) + (c.accY / c.maxY) * (c.accY / c.maxY);
                if (e > 1.0f) {
                    float s = 1.0f / std::sqrt(e);
                    float fx = c.accX * s - c.accX, fy = c.accY * s - c.accY;
                    c.accX += fx;
                    c.accY += fy;
                    apply(c.forward * fx + c.side * fy, c.rel);
                }
            }
        }
    }

    body.setLinearVelocity(body.getLinearVelocity() + (v - v0));
    body.setAngularVelocity(body.getAngularVelocity() + (w - w0));

    for (Contact& c : contacts_) {
        WheelCollider& wc = *c.record->wheel;
        if (c.grounded) {
            btVector3 total = c.reaction + c.forward * c.accX + c.side * c.accY;
            if (c.ground) {
                c.ground->activate();
                c.ground->applyImpulse(-total, c.point - c.ground->getCenterOfMassPosition());
            }
            btVector3 vp = v + w.cross(c.rel) - c.groundVelocity;
            float along = vp.dot(c.forward);
            float denom = std::max(std::fabs(along), 1.0f);
            float spin = SpinAfter(c.inertia, c.radius, c.spin * c.inertia, c.accX, c.brake);
            c.record->slipX = (along - spin * c.radius) / denom;
            c.record->slipY = vp.dot(c.side) / denom;
            wc.hit_.force = c.load;
            wc.hit_.forwardSlip = c.record->slipX;
            wc.hit_.sidewaysSlip = c.record->slipY;
        } else {
            c.record->slipX = 0.0f;
            c.record->slipY = 0.0f;
        }
        c.spin = SpinAfter(c.inertia, c.radius, c.spin * c.inertia, c.grounded ? c.accX : 0.0f, c.brake);
        wc.angularVelocity_ = c.spin;
        wc.rpm_ = c.spin * kRadPerSecToRpm;
        wc.spinAngle_ = std::fmod(wc.spinAngle_ + c.spin * dt * math::kRad2Deg, 360.0f);
    }
}

}  // namespace eng

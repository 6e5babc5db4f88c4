// Per body and step: cast each wheel's ray, push the body up with the suspension force, then
// solve brakes, grip along and across each tyre and bottoming-out together in a few sequential
// impulse passes on a copy of the body's velocity, and hand the difference to the body.
#include "engine/physics/detail/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace eng {
namespace {

constexpr int kIterations = 10;
constexpr float kRadPerSecToRpm = 9.5492966f;

/// The nearest solid surface under a wheel, skipping its own body and every trigger.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const BodyRecord* self, int mask)
        : ClosestRayResultCallback(from, to), self_(self), mask_(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* info = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
        if (!info || info->role == ObjectRole::Trigger || info->body == self_) return false;
        return ((static_cast<unsigned>(mask_) >> info->layer) & 1u) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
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

            // Suspension: carry the wheel's weight share at the rest point, plus spring and
            // damper about it. Gains are capped where an explicit step would overshoot.
            float x = travelMax - travel;
            btVector3 vp = v + w.cross(c.rel) - c.groundVelocity;
            float compressionSpeed = -vp.dot(c.up);
            float ms = std::max(sprung_[i], 1e-3f * mass);
            float k = std::min(std::max(wc.suspensionSpring.spring, 0.0f), 0.5f * ms / (dt * dt));
            float damper = std::min(std::max(wc.suspensionSpring.damper, 0.0f), ms / dt);
            float rest = std::clamp(wc.suspensionSpring.targetPosition, 0.0f, 1.0f) * travelMax;
            float weight = ms * std::max(0.0f, -gravity.dot(c.up));
            c.load = std::max(0.0f, weight + k * (x - rest) + damper * compressionSpeed);
            btVector3 push = c.up * (c.load * dt);
            apply(push, c.rel);
            c.reaction += push;
            c.maxX = GripLimit(wc.forwardFriction, wr->slipX) * c.load * dt;
            c.maxY = GripLimit(wc.sidewaysFriction, wr->slipY) * c.load * dt;

            wc.hit_.point = bt::ToVec(hitPoint);
            wc.hit_.normal = bt::ToVec(c.normal);
            wc.hit_.forwardDir = bt::ToVec(c.forward);
            wc.hit_.sidewaysDir = bt::ToVec(c.side);
            wc.hit_.force = c.load;
            wc.hit_.collider = world_.ColliderOf(ray.m_collisionObject, ray.childIndex);
        }
        wc.travel_ = travel;
        wc.compression_ = travelMax > 0.0f ? (travelMax - travel) / travelMax : (c.grounded ? 1.0f : 0.0f);
        wc.grounded_ = c.grounded;
        c.spin += wc.motorTorque * dt / c.inertia;
        c.spin -= c.spin * std::min(1.0f, std::max(wc.wheelDampingRate, 0.0f) * dt / c.inertia);
        contacts_.push_back(c);
    }

    for (int it = 0; it < kIterations; ++it) {
        for (Contact& c : contacts_) {
            const WheelCollider& wc = *c.record->wheel;
            float brake = std::max(wc.brakeTorque, 0.0f) * dt;
            if (brake > 0.0f) {
                float acc = std::clamp(c.accBrake - c.spin * c.inertia, -brake, brake);
                c.spin += (acc - c.accBrake) / c.inertia;
                c.accBrake = acc;
            }
            if (!c.grounded) continue;
            if (c.bottomed) {
                btVector3 vp = v + w.cross(c.rel) - c.groundVelocity;
                float k = EffectiveInverseMass(invMass, invI, c.rel, c.normal);
                float acc = std::max(0.0f, c.accStop - vp.dot(c.normal) / k);
                btVector3 j = c.normal * (acc - c.accStop);
                c.accStop = acc;
                apply(j, c.rel);
                c.reaction += j;
            }
            // Along the tyre: the patch moves with the wheel's rim.
            btVector3 vp = v + w.cross(c.rel) - c.groundVelocity;
            float slipX = vp.dot(c.forward) - c.spin * c.radius;
            float kx = EffectiveInverseMass(invMass, invI, c.rel, c.forward) + c.radius * c.radius / c.inertia;
            float newX = std::clamp(c.accX - slipX / kx, -c.maxX, c.maxX);
            float dx = newX - c.accX;
            c.accX = newX;
            apply(c.forward * dx, c.rel);
            c.spin -= dx * c.radius / c.inertia;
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
                    c.spin -= fx * c.radius / c.inertia;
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
            c.record->slipX = (along - c.spin * c.radius) / denom;
            c.record->slipY = vp.dot(c.side) / denom;
            wc.hit_.forwardSlip = c.record->slipX;
            wc.hit_.sidewaysSlip = c.record->slipY;
        } else {
            c.record->slipX = 0.0f;
            c.record->slipY = 0.0f;
        }
        wc.angularVelocity_ = c.spin;
        wc.rpm_ = c.spin * kRadPerSecToRpm;
        wc.spinAngle_ = std::fmod(wc.spinAngle_ + c.spin * dt * math::kRad2Deg, 360.0f);
    }
}

}  // namespace eng

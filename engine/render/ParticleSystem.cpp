// Particle emission, motion and camera-facing quads.
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace eng {

// Keeps a list of live particles that Simulate ages, moves and refills, and that BuildMesh turns
// into quads for a given camera. Play and Stop only switch emission and reset the cycle clock; new
// particles come from EmitOne, whether by rate or by burst. Positions and velocities are in world
// space or in the object's space depending on worldSpace, so the bounds and the mesh convert to
// match.
float ParticleSystem::Random01() {
    if (!seeded_) {
        // Each system draws from its own sequence, so particles never disturb the game's seed.
        rng_.seed(static_cast<uint32_t>(gameObject().GetInstanceID() * 2654435761u + 1));
        seeded_ = true;
    }
    // Both ends are possible: the generator's smallest value gives 0 and its largest gives 1.
    return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    // A system that is already playing is not restarted and emits no second burst, but its
    // children are still told to play.
    if (!playing_) {
        playing_ = true;
        time_ = 0.0f;
        emitDebt_ = 0.0f;
        Emit(burstCount);
    }
    // Children get false so that they don't search their own children again; the check against
    // this keeps the system from calling itself.
    if (withChildren)
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>())
            if (child != this) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    // Particles left alive keep moving and fading, because Simulate updates them before it looks
    // at playing_.
    playing_ = false;
    time_ = 0.0f;
    if (clear) particles_.clear();
    if (withChildren)
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>())
            if (child != this) child->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>())
            if (child != this) child->Clear(false);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap the request is dropped, not queued, so a burst of 50 with room for 20 emits 20.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // The square root spreads directions evenly over the cone instead of crowding them at its
    // axis. The same goes for the disc radius below: a draw of 0.25 gives half the radius, and
    // that inner disc holds a quarter of the area.
    float angle = glm::radians(shapeAngle) * std::sqrt(Random01());
    float around = 2.0f * math::kPi * Random01();
    Vec3 localDir(std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around),
                  std::cos(angle));
    float r = shapeRadius * std::sqrt(Random01());
    // Position and direction share the angle around the axis, so particles fly outward from the
    // disc and don't cross over its centre.
    Vec3 localPos(r * std::cos(around), r * std::sin(around), 0.0f);
    if (worldSpace) {
        p.position = transform().TransformPoint(localPos);
        p.velocity = transform().TransformDirection(localDir) * startSpeed;
    } else {
        p.position = localPos;
        p.velocity = localDir * startSpeed;
    }
    // Simulate divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vec3 gravity = Vec3(0, -9.81f, 0) * gravityModifier;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float t = std::min(p.age / p.lifetime, 1.0f);
        // Colour and size are worked out afresh from the system's settings, so changing startColor
        // or startSize also affects particles already in flight.
        p.color = glm::mix(startColor, endColor, t);
        p.size = startSize * math::LerpUnclamped(1.0f, endSizeScale, t);
    }
    // Dead particles go before new ones are emitted, which frees their places under maxParticles
    // in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    time_ += dt;
    if (looping || time_ <= duration) {
        // The fraction of a particle is carried over, so low rates work at any frame rate. At 10
        // per second and steps of 0.016 s the debt grows by 0.16; the seventh step reaches 1.12,
        // emits one and keeps 0.12.
        emitDebt_ += emissionRate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (looping && duration > 0) {
        // A loop, since one long step may span several cycles, each with its own burst.
        // Subtracting keeps the remainder: with a duration of 5, a time of 5.1 becomes 0.1.
        while (time_ >= duration) {
            time_ -= duration;
            Emit(burstCount);
        }
    } else if (!looping && time_ > duration && particles_.empty()) {
        // A one-shot system counts as playing until its last particle is gone, so Play has no
        // effect on it before then.
        playing_ = false;
    }
}

Bounds ParticleSystem::worldBounds() const {
    Bounds b;
    for (const Particle& p : particles_) {
        Vec3 w = worldSpace ? p.position : transform().TransformPoint(p.position);
        // A quad's corner lies about 0.71 × size from its centre, so on an unscaled object the
        // full size covers it whichever way the camera looks.
        b.Encapsulate(w - Vec3(p.size));
        b.Encapsulate(w + Vec3(p.size));
    }
    return b;
}

// The returned mesh is a member that each call refills, so a caller must finish with it before
// building for another camera.
const Mesh& ParticleSystem::BuildMesh(const Vec3& cameraRight, const Vec3& cameraUp) {
    mesh_.dynamic = true;
    mesh_.vertices.clear();
    mesh_.colors.clear();
    mesh_.uv.clear();
    mesh_.normals.clear();
    Vec3 right = cameraRight, up = cameraUp;
    // Local particles leave their vertices in object space, so the camera axes have to be brought
    // there too.
    if (!worldSpace) {
        right = transform().InverseTransformDirection(cameraRight);
        up = transform().InverseTransformDirection(cameraUp);
    }
    Vec3 normal = glm::cross(up, right);  // toward the camera
    std::vector<uint32_t> tris;
    tris.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        float h = p.size * 0.5f;
        // Indices are offset by the vertices already present: the second particle starts at 4 and
        // uses 4, 5, 6 and 4, 6, 7.
        uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
        mesh_.vertices.insert(mesh_.vertices.end(),
                              {p.position - right * h + up * h, p.position + right * h + up * h,
                               p.position + right * h - up * h, p.position - right * h - up * h});
        mesh_.uv.insert(mesh_.uv.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        for (int k = 0; k < 4; ++k) {
            mesh_.colors.push_back(p.color);
            mesh_.normals.push_back(normal);
        }
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_.SetTriangles(std::move(tris));
    mesh_.RecalculateBounds();
    if (mesh_.name().empty()) mesh_.SetName("Particles");
    return mesh_;
}

// Play and Stop are bound through PlayAll and StopAll because a member pointer doesn't carry
// default arguments.
void ParticleSystem::Register() {
    Reflect<ParticleSystem>("ParticleSystem")
        .Base<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Method("Play", &ParticleSystem::PlayAll)
        .Method("Stop", &ParticleSystem::StopAll);
}

}  // namespace eng

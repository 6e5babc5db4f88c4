// A simple particle system: particles emitted at a rate (and in bursts) from a cone, moving
// with a start speed under gravity, fading out over their lifetime, drawn as camera-facing quads.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color{1.0f};
};

class ParticleSystem : public Renderer {
  public:
    ParticleSystem() : Renderer(RendererKind::Particles) { castShadows = false; }

    float duration = 5.0f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor{1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};  // the colour at the end of a particle's life
    float endSizeScale = 1.0f;
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    float emissionRate = 10.0f;  // particles per second
    int burstCount = 0;          // particles emitted at once when a cycle starts
    float shapeAngle = 25.0f;    // cone half angle around the object's forward, degrees
    float shapeRadius = 0.0f;    // emission disc radius
    bool worldSpace = true;      // particles stay where they were emitted when the object moves

    /// Starts emitting (and this object's child systems with `withChildren`).
    void Play(bool withChildren = true);
    /// Stops emitting; live particles fade out unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    /// Emits `count` particles now.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (looping || time_ < duration); }
    /// Playing or still showing particles.
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    /// Advances by `dt` seconds (the render system calls this once per frame).
    void Simulate(float dt);
    Bounds worldBounds() const override;
    /// Quads facing the camera with the given right and up axes (world space).
    const Mesh& BuildMesh(const Vec3& cameraRight, const Vec3& cameraUp);

    /// Play() and Stop() with children, for button bindings and the console.
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }

    void Awake() override;
    static void Register();

  private:
    void EmitOne();
    float Random01();
    std::vector<Particle> particles_;
    std::minstd_rand rng_{1};
    bool seeded_ = false;
    bool playing_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    Mesh mesh_;
};

}  // namespace eng

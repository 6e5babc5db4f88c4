// The engine's seeded random generator (xoshiro128**): the same seed gives the same sequence on
// every platform. Integer ranges exclude the upper bound; float ranges include it.
#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace eng {

class RandomGenerator {
  public:
    explicit RandomGenerator(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextU32();
    /// Uniform in [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// Uniform in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform in [0, 1].
    float Value();
    /// A point inside the unit sphere.
    Vec3 InsideUnitSphere();
    Vec2 InsideUnitCircle();

  private:
    uint32_t s_[4];
};

/// The current engine's generator, as game code reaches it.
class Random {
  public:
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static void InitState(uint32_t seed);
};

}  // namespace eng

// Seeded gradient noise in one, two and three dimensions, and their fractal sums, for the terrain
// generator. The shuffle of the permutation table uses the engine's generator algorithm, so the
// same seed gives the same terrain on every machine.
#pragma once
#include <array>

namespace trayek {

class PerlinNoise {
  public:
    /// The table 0..255 shuffled with `seed`, written twice over.
    explicit PerlinNoise(int seed = 0);

    /// Values are 0 at whole-number coordinates and lie within [-1, 1].
    float Noise1D(float x) const;
    float Noise2D(float x, float y) const;
    float Noise3D(float x, float y, float z) const;

    /// Sum over octaves k of the noise at (coordinates * 2^k / frq), times amp / 2^k.
    float FractalNoise1D(float x, int octNum, float frq, float amp) const;
    float FractalNoise2D(float x, float y, int octNum, float frq, float amp) const;
    float FractalNoise3D(float x, float y, float z, int octNum, float frq, float amp) const;

    const std::array<int, 512>& permutation() const { return perm_; }

  private:
    std::array<int, 512> perm_{};
};

}  // namespace trayek

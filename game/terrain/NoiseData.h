// One noise layer of the terrain generator (the rolling ground or the mountains): the seed of its
// permutation table and the shape of its fractal sum.
#pragma once

namespace trayek {

struct NoiseData {
    int seed = 3;
    /// Noise layers summed; not offered to the author.
    int octaves = 3;
    /// Feature size in world units. The frequency increases the amount of detail in the field,
    /// limited to 1000 to avoid excesses (the author's range is 50..1000).
    float frequency = 1200.0f;
    /// Strength of the layer as a fraction of the terrain height (the author's range is 0..1).
    float amplitude = 0.0f;
};

}  // namespace trayek

// The terrain's noise: the seeded table, zeros on the lattice, bounds, continuity and the
// fractal sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/terrain/PerlinNoise.h"

namespace trayek::testing {
namespace {

// The table must hold each value from 0 to 255 once and repeat it in the upper half. Seeds 0 and
// -7 are included so that zero and negative seeds must shuffle too.
TEST(PerlinNoise, TheSeededTableIsAPermutationOf0To255WrittenTwice) {
    for (int seed : {0, 3, 42, -7}) {
        const PerlinNoise noise(seed);
        const auto& p = noise.permutation();
        std::vector<int> first(p.begin(), p.begin() + 256);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(p[static_cast<size_t>(i + 256)], first[static_cast<size_t>(i)]);
        // Sorting a copy proves the permutation: if a value were doubled, another would be
        // missing, and sorted[i] would differ from i somewhere.
        std::vector<int> sorted = first;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(sorted[static_cast<size_t>(i)], i) << "seed " << seed;
        EXPECT_NE(first, sorted) << "seed " << seed << " left the table unshuffled";
    }
    EXPECT_EQ(PerlinNoise(3).permutation(), PerlinNoise(3).permutation());
    EXPECT_NE(PerlinNoise(3).permutation(), PerlinNoise(4).permutation());
}

TEST(PerlinNoise, IsZeroAtEveryLatticePoint) {
    const PerlinNoise noise(3);
    // The x values run from -300 to 295 in steps of 7, so they include negative coordinates and
    // pass 256 in both directions, where a 256-entry table has to wrap.
    for (int x = -300; x <= 300; x += 7) {
        EXPECT_FLOAT_EQ(noise.Noise1D(static_cast<float>(x)), 0.0f);
        for (int y = -20; y <= 20; y += 3) {
            EXPECT_FLOAT_EQ(noise.Noise2D(static_cast<float>(x), static_cast<float>(y)), 0.0f);
            EXPECT_FLOAT_EQ(noise.Noise3D(static_cast<float>(x), static_cast<float>(y), 5.0f),
                            0.0f);
        }
    }
}

TEST(PerlinNoise, StaysWithinPlusMinusOneAndVariesBetweenLatticePoints) {
    const PerlinNoise noise(11);
    // Both ends of each range start at 0, so the checks for -0.2 and 0.2 pass only if real samples
    // went that far down and up.
    float lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0, lo3 = 0, hi3 = 0;
    for (int i = 0; i < 400; ++i)
        for (int j = 0; j < 400; ++j) {
            // The steps 0.193 and 0.171 do not divide a cell evenly, so the samples fall at many
            // different offsets within the cells instead of on lattice points.
            const float x = -37.3f + 0.193f * static_cast<float>(i);
            const float y = 12.1f + 0.171f * static_cast<float>(j);
            const float n2 = noise.Noise2D(x, y);
            const float n3 = noise.Noise3D(x, y, 0.37f * static_cast<float>(i % 17));
            lo2 = std::min(lo2, n2), hi2 = std::max(hi2, n2);
            lo3 = std::min(lo3, n3), hi3 = std::max(hi3, n3);
            // Noise1D depends on x alone, so one sample per outer step is enough.
            if (j == 0) {
                const float n1 = noise.Noise1D(x);
                lo1 = std::min(lo1, n1), hi1 = std::max(hi1, n1);
            }
        }
    for (auto [lo, hi] : {std::pair{lo1, hi1}, {lo2, hi2}, {lo3, hi3}}) {
        EXPECT_GE(lo, -1.0f);
        EXPECT_LE(hi, 1.0f);
        EXPECT_LT(lo, -0.2f) << "noise that never dips is not noise";
        EXPECT_GT(hi, 0.2f);
    }
}

TEST(PerlinNoise, IsContinuousAlsoAcrossCellBorders) {
    const PerlinNoise noise(5);
    // The two samples lie 0.002 apart, so a tolerance of 0.01 allows a slope of about 5 but
    // catches a jump at a cell border.
    constexpr float kEps = 1e-3f;
    for (float x : {-2.0f, -0.5f, 0.0f, 0.999f, 1.0f, 17.0f, 255.0f, 256.0f, 300.25f}) {
        for (float y : {0.0f, 3.0f, 3.5f, 255.9f}) {
            EXPECT_NEAR(noise.Noise1D(x - kEps), noise.Noise1D(x + kEps), 0.01f) << x;
            EXPECT_NEAR(noise.Noise2D(x - kEps, y), noise.Noise2D(x + kEps, y), 0.01f) << x;
            EXPECT_NEAR(noise.Noise2D(x, y - kEps), noise.Noise2D(x, y + kEps), 0.01f) << y;
            EXPECT_NEAR(noise.Noise3D(x, y, 1.0f - kEps), noise.Noise3D(x, y, 1.0f + kEps), 0.01f);
        }
    }
}

TEST(PerlinNoise, FractalSumsHalveEachOctaveAndScaleWithTheAmplitude) {
    const PerlinNoise noise(9);
    const float x = 123.4f, y = 567.8f, z = 9.1f, frq = 200.0f, amp = 0.7f;
    float expect1 = 0, expect2 = 0, expect3 = 0;
    for (int k = 0; k < 4; ++k) {
        // Octave k samples 2^k times as densely at 1/2^k of the amplitude. For x = 123.4 and frq =
        // 200 the sample points are 0.617, 1.234, 2.468 and 4.936, with weights 0.7, 0.35, 0.175
        // and 0.0875.
        const float s = std::pow(2.0f, static_cast<float>(k));
        expect1 += noise.Noise1D(x * s / frq) * amp / s;
        expect2 += noise.Noise2D(x * s / frq, y * s / frq) * amp / s;
        expect3 += noise.Noise3D(x * s / frq, y * s / frq, z * s / frq) * amp / s;
    }
    EXPECT_NEAR(noise.FractalNoise1D(x, 4, frq, amp), expect1, 1e-6f);
    EXPECT_NEAR(noise.FractalNoise2D(x, y, 4, frq, amp), expect2, 1e-6f);
    EXPECT_NEAR(noise.FractalNoise3D(x, y, z, 4, frq, amp), expect3, 1e-6f);
    // Zero amplitude and zero octaves must both give exactly 0, hence no tolerance here.
    EXPECT_EQ(noise.FractalNoise2D(x, y, 3, frq, 0.0f), 0.0f);
    EXPECT_EQ(noise.FractalNoise2D(x, y, 0, frq, amp), 0.0f);
}

}  // namespace
}  // namespace trayek::testing
